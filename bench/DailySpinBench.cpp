// The daily spin in the running game, headless: the game started on a fresh data folder straight to the
// map (the social login remembered), tutorials done, the daily spin opened as the cheat panel opens it and
// one free spin launched from its panel, so the ball flies over the board and the jackpot grows.
// BM_DailySpinFrame is one whole frame of the game; BM_DailySpinStep the bare physics step of the same
// world, without handing its contacts to the game's views (as BM_MapBoardFrame/1 and BM_MapBoardStep/1
// measure the map board). A ball that has come down to the dividers' tops is put back above the board
// before it reaches a pocket (which would end its flight and the jackpot's growth).
#include "BenchGame.h"
#include "app/GameTypes.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneManager.h"
#include "rules/UserService.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"
#include "support/GameState.h"
#include "ui/ViewManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr float kStep = 0.02f;
// World units: where the ball is put back (under the arrow), and the height below which it would soon
// drop into a pocket.
constexpr float kStartY = 3.0f;
constexpr float kLostY = -2.4f;

class DailySpinGame : public bench::BenchGame {
public:
    DailySpinGame() : BenchGame("daily-spin") {
        StartAsReturningPlayer();
        kvx::ViewManager* views = nullptr;
        for (int frame = 0; frame < 3000 && !(views && views->MapControllerView); ++frame) {
            platform_->RunFrame();
            views = Views();
        }
        if (!views) return;
        std::shared_ptr<kvx::UserService> rules;
        tavro::SC::TryResolve(rules);
        rules->SkipAllTutorial();
        views->OpenDailySpin();
        for (int frame = 0; frame < 3000 && !Ready(*views); ++frame) platform_->RunFrame();
        if (!Ready(*views)) return;
        views->DailySpinPanelView->OnLaunchButtonDown();
        views->DailySpinPanelView->OnLaunchButtonUp();
        engine::GameObject* ball = views->DailySpinMapControllerView->MapBallObject();
        ball_ = ball ? ball->GetComponent<engine::Rigidbody2D>() : nullptr;
        for (int frame = 0; frame < 60 && ball_; ++frame) RunFrame();
        ready_ = ball_ && !views->DailySpinMapControllerView->HasMapBall();
    }

    bool Ready() const { return ready_; }
    void RunFrame() {
        KeepInFlight();
        platform_->RunFrame();
    }
    void Step() {
        KeepInFlight();
        engine::PhysicsWorld::Of(*platform_).Step(kStep);
    }

private:
    static kvx::ViewManager* Views() {
        std::shared_ptr<kvx::ViewManager> views;
        return tavro::SC::TryResolve(views) ? views.get() : nullptr;
    }
    // The daily spin is open and its ball waits at the launcher.
    static bool Ready(kvx::ViewManager& views) {
        return views.DailySpinPanelView && views.DailySpinMapControllerView && views.DailySpinMapControllerView->HasMapBall();
    }
    void KeepInFlight() {
        if (ball_->Position().y >= kLostY) return;
        ball_->GetTransform().SetPosition({ball_->Position().x * 0.5f, kStartY, 0});
        ball_->SetVelocity({0, -2});
    }
    engine::Rigidbody2D* ball_ = nullptr;
    bool ready_ = false;
};

void BM_DailySpinFrame(benchmark::State& state) {
    DailySpinGame game;
    if (!game.Ready()) {
        state.SkipWithError("the daily spin did not open with its ball launched");
        return;
    }
    for (auto _ : state) game.RunFrame();
    state.SetItemsProcessed(state.iterations());
}

void BM_DailySpinStep(benchmark::State& state) {
    DailySpinGame game;
    if (!game.Ready()) {
        state.SkipWithError("the daily spin did not open with its ball launched");
        return;
    }
    for (auto _ : state) game.Step();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DailySpinFrame);
BENCHMARK(BM_DailySpinStep);

}  // namespace
