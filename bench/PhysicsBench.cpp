// The physics sandbox: one fixed step with 1, 10 and 50 balls in play, and one whole headless frame
// (with and without drawing to the offscreen surface).
#include "engine/physics/Collider2D.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

std::unique_ptr<engine::Platform> Sandbox(int balls) {
    engine::Log::SetConsoleEnabled(false);
    engine::PlatformOptions o;
    o.contentRoot = std::string(QUORVELL_TESTS_DIR) + "/engine/content";
    o.settings = std::make_unique<engine::MemorySettings>();
    auto platform = std::make_unique<engine::Platform>(std::move(o));
    platform->GetScenes().LoadScene("Sandbox");
    platform->RunFrame();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(-2.9f, 2.9f), y(-3.0f, 5.4f);
    for (int i = 0; i < balls; ++i) {
        auto& ball = engine::GameObject::Create("Ball" + std::to_string(i));
        ball.GetTransform().SetPosition({x(random), y(random), 0});
        ball.AddComponent<engine::Rigidbody2D>().bullet = true;
        ball.AddComponent<engine::CircleCollider2D>().radius = 0.2f;
    }
    platform->RunFrame();
    return platform;
}

void BM_PhysicsStep(benchmark::State& state) {
    auto platform = Sandbox(static_cast<int>(state.range(0)));
    auto& world = engine::PhysicsWorld::Of(*platform);
    for (auto _ : state) {
        world.Step(0.02f);
        world.DispatchContacts();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(10)->Arg(50);

void BM_SandboxFrame(benchmark::State& state) {
    auto platform = Sandbox(10);
    auto& render = engine::RenderSystem::Of(*platform);
    if (state.range(0)) render.SetBackend(engine::MakeSdlOffscreen(*platform, 640, 1136));
    for (auto _ : state) {
        platform->RunFrame();
        if (state.range(0)) render.Draw();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SandboxFrame)->Arg(0)->Arg(1);  // 0: headless, 1: drawn offscreen

}  // namespace
