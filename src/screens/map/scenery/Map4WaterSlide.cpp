/*
 * Tracks a pass through the slide with a flag on the ball: the entrance sets it, and the exit
 * requires it before it pays and relaunches. Since the flag sits on the ball and not on the slide,
 * several balls can be inside at once. The exit finds its slide in Start and takes the payout, the
 * angle limits and the force from it. Level, damage and steal changes restyle the tube along with
 * the building.
 */
#include "screens/map/scenery/Map4WaterSlide.h"

#include "data/entities/Entities.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Atlas.h"
#include "framework/SecureRandom.h"
#include "screens/map/board/MapBall.h"
#include "screens/map/scenery/SceneryLooks.h"
#include "screens/map/steal/StealPanelView.h"
#include "ui/ViewManager.h"
#include "ui/effects/EarnCoinViews.h"

#include <cmath>
#include <numbers>

namespace kvx {

QV_DEFINE_COMPONENT(Map4WaterSlide) {
    QV_BASE(RewardNodeView);
    QV_FIELD(WaterSlideTube);
    QV_FIELD(SlideLaunchForce);
    QV_FIELD(MinLaunchAngle);
    QV_FIELD(MaxLaunchAngle);
}

QV_DEFINE_COMPONENT(Map4WaterSlideEntrance) {}

QV_DEFINE_COMPONENT(Map4WaterSlideExit) {
    QV_FIELD(MinArrow);
    QV_FIELD(MaxArrow);
}

std::string Map4WaterSlide::TubeSprite(int level) { return std::string(kTubeSpritePrefix) + std::to_string(level); }

void Map4WaterSlide::OnNodeLevelChanged() {
    RewardNodeView::OnNodeLevelChanged();
    if (!WaterSlideTube) return;
    WaterSlideTube->spriteName = TubeSprite(UserNode->Level());
    auto* views = ViewManager();
    if (views && views->MapAtlas) WaterSlideTube->SetSprite(views->MapAtlas->GetSprite(WaterSlideTube->spriteName));
}

void Map4WaterSlide::OnNeedRepairChanged(bool changeState) {
    const bool damaged = PlaySceneryDamageLook(*this, changeState);
    // White is the neutral tint, put back when the building is no longer damaged.
    if (WaterSlideTube) WaterSlideTube->SetColor(damaged ? kDamagedTubeColor : engine::Color{1, 1, 1, 1});
}

void Map4WaterSlide::UpdateStolenAppearance(engine::Color color) {
    if (WaterSlideTube) WaterSlideTube->SetColor(color);
    RewardNodeView::UpdateStolenAppearance(color);
}

void Map4WaterSlide::CheckEarnReward() {
    // Stolen keeps a second pass from taking the share again, and a weight of 0 leaves nothing to
    // take. The base call at the end runs in either case.
    if (InMode(::kvx::MapMode::Steal) && !Stolen && UserNode->CurrentStealWeight > 0) {
        Stolen = true;
        auto* views = ViewManager();
        StealPanelView* panel = views ? views->StealPanelView.Get() : nullptr;
        if (panel) panel->UpdateCurrentStealCoin();
        if (engine::GameObject* coin =
                SpawnEarnEffect(EarnCoin2View::kTemplateName, panel ? panel->GetTransform().Parent() : nullptr))
            if (auto* effect = coin->GetComponent<EarnCoin2View>()) effect->Init();
        UpdateStolenAppearance(kStolenColor);
    }
    RewardNodeView::CheckEarnReward();
}

MapBall* SlideBall(engine::GameObject& other) {
    // The name test is case-sensitive, and an object that passes it without having a MapBall still
    // gives null.
    if (other.Name().find("Ball") == std::string::npos) return nullptr;
    return other.GetComponent<MapBall>();
}

void Map4WaterSlideEntrance::OnTriggerEnter2D(engine::GameObject& other) {
    if (MapBall* ball = SlideBall(other)) ball->TriggerFlag = true;
}

void Map4WaterSlideExit::Start() {
    _parent = GetGameObject().GetComponentInParent<Map4WaterSlide>(true);
    if (!_parent) return;
    // The arrows are turned once, here; a later change of the limits does not move them.
    if (MinArrow) MinArrow->SetLocalEulerAngles({0, 0, _parent->MinLaunchAngle});
    if (MaxArrow) MaxArrow->SetLocalEulerAngles({0, 0, _parent->MaxLaunchAngle});
}

void Map4WaterSlideExit::OnTriggerExit2D(engine::GameObject& other) {
    MapBall* ball = SlideBall(other);
    if (!ball || !ball->TriggerFlag || !_parent) return;
    _parent->CheckEarnReward();
    // Cleared on the way out, so leaving the trigger again without a new entry neither pays nor
    // launches.
    ball->TriggerFlag = false;
    const float angle = tavro::SecureRandom::Range(_parent->MinLaunchAngle, _parent->MaxLaunchAngle);
    engine::Log::Info("water slide launch angle: {}", angle);
    Launch(other, angle);
}

void Map4WaterSlideExit::Launch(engine::GameObject& ball, float angle) const {
    auto* body = ball.GetComponent<engine::Rigidbody2D>();
    if (!body || !_parent) return;
    const float radians = angle * std::numbers::pi_v<float> / 180;
    const float force = static_cast<float>(_parent->SlideLaunchForce);
    // The old motion is wiped first, so the shot depends on angle and force and not on how fast
    // the ball came through.
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    // With a force of 800, 315 degrees gives a push of about (566, -566) and 405 degrees about
    // (566, 566).
    body->AddForce({std::cos(radians) * force, std::sin(radians) * force});
    body->AddTorque(Map4WaterSlide::kLaunchTorque);
}

}  // namespace kvx
