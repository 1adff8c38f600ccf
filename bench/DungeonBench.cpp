// The dungeon of a map (the benchmark's argument: /1 is "Dungeon_1") in the running game, headless: the
// game started on a fresh data folder straight to the map (the social login remembered), tutorials done,
// a later map opened and travelled to first, its entrance at level 2 (dungeon level 1), and
// the dungeon opened as the entrance opens it and started from its start card; once the first ball is released, it is kept live above the
// drain (a ball below the flippers' tips is put back high over the table), and the two flippers are raised
// and lowered in turn every 0.3 s, the countdown and the boss's hit points topped up so that no result
// ends the fight. BM_DungeonFrame is one whole frame of the game in the dungeon: in "Dungeon_1" (/1) its
// flying boss on the move, its rocks, obstacle and pick-ups on their timers; in "Dungeon_3" (/3) its
// booths cycling, bombs in flight and armed; in "Dungeon_2" (/2) its tentacle boss kept in a rage (a new
// one as soon as one ends, the whirlpools of each open), its tentacles and cannons live;
// in "Dungeon_4" (/4) the colour boss from its first rage with every box out on through its modes;
// BM_DungeonStep the bare physics step of the same world (bodies and colliders synchronised, the solver,
// the bodies written back) without the contact dispatch, the flipper motors set as the controller sets
// them (a frame of 1/60 s holds 5/6 of a step of 0.02 s on average).
#include "BenchGame.h"
#include "MapGame.h"
#include "app/GameTypes.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneManager.h"
#include "rules/UserService.h"
#include "screens/dungeons/DungeonBall.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonPanelView.h"
#include "support/GameState.h"
#include "screens/dungeons/dungeon2/Dungeon2.h"
#include "screens/dungeons/dungeon2/Dungeon2Swirl.h"
#include "ui/ViewManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

constexpr float kStep = 0.02f;
constexpr int kTurnFrames = 18;  // 0.3 s of 1/60 s frames
constexpr int kTurnSteps = 15;   // 0.3 s of steps
// Below this the ball is about to drain; it goes back to where it is released from.
constexpr float kLostY = -4.4f;
constexpr engine::Vec3 kPutBack{-0.05f, 3.9f, 0};

class DungeonGame : public bench::BenchGame {
public:
    explicit DungeonGame(int mapId) : BenchGame("dungeon"), mapId_(mapId) {
        StartAsReturningPlayer();
        ready_ = OpenDungeon();
        // Map 2: the first rage's whirlpools open before anything is measured.
        if (ready_ && KeepRaging()) {
            for (int i = 0; i < 60; ++i) platform_->RunFrame();
            ready_ = SwirlsOpen() > 0;
        }
    }

    bool Ready() const { return ready_; }

    void RunFrame() {
        KeepLive();
        KeepFighting();
        KeepRaging();
        if (++frames_ % kTurnFrames == 0) Turn();
        platform_->RunFrame();
    }
    // The physics alone, the motors set as the controller's physics step sets them.
    void Step() {
        KeepLive();
        if (++steps_ % kTurnSteps == 0) Turn();
        const float force = controller_->FlipperForce;
        auto drive = [&](engine::HingeJoint2D* joint, bool up, float sign) {
            joint->SetMotor({(up ? force : -force) * sign, joint->Motor().maxMotorTorque});
        };
        drive(controller_->LeftFlipper.Get(), controller_->IsLeftUp(), 1);
        drive(controller_->RightFlipper.Get(), controller_->IsRightUp(), -1);
        engine::PhysicsWorld::Of(*platform_).Step(kStep);
    }

private:
    kvx::ViewManager* Views() {
        std::shared_ptr<kvx::ViewManager> views;
        return tavro::SC::TryResolve(views) ? views.get() : nullptr;
    }

    // The map (travelled to after the first), then its dungeon at level 1 until its first ball is live;
    // false after 5000 frames.
    bool OpenDungeon() {
        kvx::ViewManager* views = nullptr;
        int frame = 0;
        for (; frame < 5000 && !(views && views->MapView); ++frame) {
            platform_->RunFrame();
            views = Views();
        }
        if (!views || !views->MapView) return false;
        std::shared_ptr<kvx::UserService> rules;
        tavro::SC::TryResolve(rules);
        rules->SkipAllTutorial();
        if (mapId_ != 1 && !bench::OpenMap(*platform_, *rules, mapId_)) return false;
        auto entrance = rules->GetDungeonNode(mapId_);
        if (!entrance) return false;
        entrance->SetLevel(2);
        rules->UpdateNodeLevel(entrance);
        rules->ForceUpdateDungeon(rules->GetUserMap(mapId_), 1);
        for (int i = 0; i < 120; ++i) platform_->RunFrame();
        views->OpenDungeon(0, -1);
        rules_ = rules.get();
        // The start card's button once it waits, then "GO" and the first ball.
        bool started = false;
        for (; frame < 5000; ++frame) {
            platform_->RunFrame();
            if (!started && views->DungeonPanelView && views->DungeonPanelView->IsWaitingForStart()) {
                views->DungeonPanelView->OnStartDungeonButtonClick();
                started = true;
            }
            controller_ = views->DungeonControllerView.Get();
            if (controller_ && controller_->DungeonBall && !controller_->IsReleasePending()) break;
        }
        if (!controller_ || !controller_->DungeonBall) return false;
        ball_ = controller_->DungeonBall->GetGameObject().GetComponent<engine::Rigidbody2D>();
        controller_->LeftFlipperUp();
        return ball_ != nullptr;
    }

    void KeepLive() {
        if (ball_->Position().y >= kLostY) return;
        ball_->GetTransform().SetPosition(kPutBack);
        ball_->SetVelocity({0, -2});
    }
    // The fight never ends while it is measured: the countdown and the boss's hit points topped up.
    void KeepFighting() {
        auto& runtime = *rules_->UserRuntime;
        if (runtime.DungeonRemainTime() < 30) runtime.SetDungeonRemainTime(60);
        if (runtime.DungeonBossHP() < runtime.DungeonBossTotalHP() / 2) runtime.SetDungeonBossHP(runtime.DungeonBossTotalHP());
    }
    // The tentacle boss (map 2) in a rage: once one ends, the hits it still needs start the next; true when
    // one started.
    bool KeepRaging() {
        auto* boss = dynamic_cast<kvx::Dungeon2*>(Views()->DungeonView.Get());
        if (!boss || boss->IsInRage()) return false;
        boss->ResetBossDamageCooldownTime();
        boss->BossTakeDamage(std::max(1, boss->RageRemainHP()), {});
        return true;
    }
    int SwirlsOpen() {
        auto* boss = dynamic_cast<kvx::Dungeon2*>(Views()->DungeonView.Get());
        return boss ? static_cast<int>(std::count_if(boss->Swirls().begin(), boss->Swirls().end(),
                                                     [](const auto& swirl) { return swirl && swirl->Enabled; }))
                    : 0;
    }
    // The raised flipper goes down and the other one up.
    void Turn() {
        if (controller_->IsLeftUp()) {
            controller_->LeftFlipperDown();
            controller_->RightFlipperUp();
        } else {
            controller_->RightFlipperDown();
            controller_->LeftFlipperUp();
        }
    }
    int mapId_ = 1;
    kvx::UserService* rules_ = nullptr;
    kvx::DungeonControllerView* controller_ = nullptr;
    engine::Rigidbody2D* ball_ = nullptr;
    long frames_ = 0;
    long steps_ = 0;
    bool ready_ = false;
};

void BM_DungeonFrame(benchmark::State& state) {
    DungeonGame game(static_cast<int>(state.range(0)));
    if (!game.Ready()) {
        state.SkipWithError("the dungeon did not open with its ball released (map 2: in a rage, whirlpools open)");
        return;
    }
    for (auto _ : state) game.RunFrame();
    state.SetItemsProcessed(state.iterations());
}

void BM_DungeonStep(benchmark::State& state) {
    DungeonGame game(static_cast<int>(state.range(0)));
    if (!game.Ready()) {
        state.SkipWithError("the dungeon did not open with its ball released (map 2: in a rage, whirlpools open)");
        return;
    }
    for (auto _ : state) game.Step();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DungeonFrame)->Arg(1)->Arg(2)->Arg(3)->Arg(4);
BENCHMARK(BM_DungeonStep)->Arg(1)->Arg(2)->Arg(3)->Arg(4);

}  // namespace
