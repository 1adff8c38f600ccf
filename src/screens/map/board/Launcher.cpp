/*
 * Supplies the steps of a launch as free functions that keep no state: swing the arrow, rest a
 * ball at a given height, release it where the arrow points. Rest and release are a pair through
 * the body type, since a static body ignores forces until the push makes it dynamic.
 */
#include "screens/map/board/Launcher.h"

#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace kvx {

std::shared_ptr<engine::Sequence> MakeArrowSweep(engine::Transform& arrow, float period) {
    arrow.SetLocalEulerAngles({0, 0, 180});
    // With a period of 0.5 s a leg takes 0.25 s, so the whole four-leg loop lasts 1 s.
    const float leg = period * 0.5f;
    auto turn = [&arrow, leg](float z, engine::Ease ease) {
        return engine::TweenLocalRotateZ(arrow, z, leg, engine::RotateMode::Shortest)->SetEase(ease);
    };
    auto sweep = arrow.GetPlatform().GetTweens().CreateSequence();
    sweep->Append(turn(270, engine::Ease::InQuad))
        ->Append(turn(360, engine::Ease::OutQuad))
        ->Append(turn(270, engine::Ease::InQuad))
        ->Append(turn(180, engine::Ease::OutQuad))
        ->SetLoops(engine::kInfiniteLoops);
    return sweep;
}

void PlaceBallAtLauncher(engine::GameObject& ball, float arrowY, bool resetRotation) {
    ball.SetActive(true);
    engine::Transform& t = ball.GetTransform();
    t.SetPosition({0, arrowY, 0});
    if (resetRotation) t.SetLocalEulerAngles({0, 0, 0});
    // Cleared after the move, or the trail would draw a streak from the ball's last position to
    // the launcher.
    if (auto* trail = ball.GetComponentInChildren<engine::TrailRenderer>()) trail->Clear();
    if (auto* body = ball.GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Static);
}

bool PushAlongArrow(engine::GameObject& ball, const engine::Transform* arrow, float force, float torque) {
    auto* body = ball.GetComponent<engine::Rigidbody2D>();
    if (!body) {
        engine::Log::Error("launcher: the ball \"{}\" has no body to push", ball.Name());
        return false;
    }
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    // At 270 degrees the cosine is about 0 and the sine -1, so a force of 400 becomes about (0,
    // -400), straight down.
    const float angle = arrow ? arrow->LocalEulerAngles().z * engine::kDegToRad : 0.0f;
    body->AddForce(engine::Vec2{std::cos(angle), std::sin(angle)} * force);
    body->AddTorque(torque);
    return true;
}

}  // namespace kvx
