#pragma once
// The board of map 1 (or a later map) in the running game, headless, for the benchmarks: the game started
// on a fresh data folder straight to the map (the social login remembered), tutorials done, and a number of
// balls in flight over the board. The balls are copies of the map ball named as map balls, so every
// building kind plays its part when one touches it; one that has come down to the dividers' tops is put
// back above the board before it reaches a pocket (which would end its turn), so the count in flight
// stays the same.
#include "BenchGame.h"
#include "app/GameTypes.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "rules/UserService.h"
#include "support/GameState.h"
#include "ui/ViewManager.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace bench {

using engine::Vec2;

constexpr float kStep = 0.02f;
// Where balls start (world units): above the board, under the arrow; one below kLostY is about to drop
// into a pocket.
constexpr float kStartY = 3.2f;
constexpr float kStartHalfWidth = 1.6f;
constexpr float kLostY = -4.0f;

// Map `mapId` opened (unlocked first) as a jump there does: the launcher once its ball waits there; none
// after 3000 frames.
inline kvx::MapControllerView* OpenMap(engine::Platform& platform, kvx::UserService& rules, int mapId) {
    std::shared_ptr<kvx::ViewManager> views;
    if (!tavro::SC::TryResolve(views) || !views) return nullptr;
    if (auto map = rules.GetUserMap(mapId); map && !map->IsUnlocked()) {
        map->SetPendingUnlock(true);
        rules.UnlockUserMap(map);
    }
    rules.UpdateCurrentMapId(mapId);
    views->ReloadMap(mapId);
    for (int frame = 0; frame < 3000; ++frame) {
        platform.RunFrame();
        kvx::MapControllerView* launcher = views->MapControllerView.Get();
        kvx::MapView* board = views->MapView.Get();
        if (launcher && launcher->HasMapBall() && board && !board->NodeViewList.empty() &&
            board->NodeViewList.front() && board->NodeViewList.front()->NodeId / 100 == mapId)
            return launcher;
    }
    return nullptr;
}

class MapGame : public BenchGame {
public:
    // `mapId`: the map the balls fly over; a map after the first is opened and travelled to first.
    explicit MapGame(int balls, int mapId = 1) : BenchGame("map-" + std::to_string(::getpid())) {
        StartAsReturningPlayer();
        kvx::MapControllerView* launcher = WaitForLauncher();
        if (!launcher) return;
        std::shared_ptr<kvx::UserService> rules;
        tavro::SC::TryResolve(rules);
        rules->SkipAllTutorial();
        if (mapId != 1 && !(launcher = OpenMap(*platform_, *rules, mapId))) return;
        engine::GameObject* original = platform_->GetResources().Load(kvx::MapControllerView::kMapBallPath);
        if (!original) return;
        for (int i = 0; i < balls; ++i) {
            engine::GameObject& ball = engine::GameObject::Instantiate(*original, launcher->MapParent.Get());
            ball.SetName("BenchMapBall" + std::to_string(i));
            ball.SetActive(true);
            balls_.push_back(ball.GetComponent<engine::Rigidbody2D>());
            PutBack(*balls_.back());
        }
        for (int frame = 0; frame < 120; ++frame) RunFrame();  // the balls spread over the board
        ready_ = !balls_.empty();
    }

    bool Ready() const { return ready_; }
    engine::GameObject& AnyBall() { return balls_.front()->GetGameObject(); }
    kvx::MapView* Board() {
        std::shared_ptr<kvx::ViewManager> views;
        return tavro::SC::TryResolve(views) && views ? views->MapView.Get() : nullptr;
    }

    engine::Platform& GetPlatform() { return *platform_; }
    engine::PhysicsWorld& World() { return engine::PhysicsWorld::Of(*platform_); }
    const std::vector<engine::Rigidbody2D*>& Balls() const { return balls_; }

    void RunFrame() {
        KeepInFlight();
        platform_->RunFrame();
    }
    // The physics alone: the contacts it finds are not handed to the game's views.
    void Step() {
        KeepInFlight();
        World().Step(kStep);
    }

    // A ball start above the board: a place under the arrow, and the velocity it is sent down with.
    Vec2 StartPlace() {
        std::uniform_real_distribution<float> x(-kStartHalfWidth, kStartHalfWidth);
        return {x(random_), kStartY};
    }
    static constexpr Vec2 kStartVelocity{0, -2};

private:
    void KeepInFlight() {
        for (engine::Rigidbody2D* body : balls_)
            if (body->Position().y < kLostY) PutBack(*body);
    }
    void PutBack(engine::Rigidbody2D& body) {
        const Vec2 at = StartPlace();
        body.GetTransform().SetPosition({at.x, at.y, 0});
        body.SetBodyType(engine::RigidbodyType2D::Dynamic);
        body.SetVelocity(kStartVelocity);
    }

    std::vector<engine::Rigidbody2D*> balls_;
    std::mt19937 random_{5};
    bool ready_ = false;
};

}  // namespace bench
