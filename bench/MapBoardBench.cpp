// The board of map 1 in the running game, headless: the game started on a fresh data folder straight to
// the map (the social login remembered), tutorials done, and 1 or 10 balls in flight over the board.
// BM_MapBoardFrame is one whole frame of the game; BM_MapBoardStep the bare physics step of the same
// world (bodies and colliders synchronised, the bumper fields, the solver, the bodies written back),
// without handing its contacts to the game's views (a frame of 1/60 s holds 5/6 of a step of 0.02 s
// on average). The balls are copies of the map ball named as map balls, so every building kind plays
// its part when one touches it (the blade spins and pays its turns, the multiplier switches on, the
// spawn building sends its collectibles out, the jester stops and drops coins, the toggles and reward
// buildings pay); one that has come down to the dividers' tops is put back above the board before it
// reaches a pocket (which would end its turn), so the count in flight stays the same.
//
// BM_SceneryFrame/MAP/BALLS is the frame of the board of map 2, 3, 4 or 5 with its scenery running: map 2's
// ships sailing and firing, map 3's carts, cowboy with his cow and duellists, map 4's flying swing kept
// grown (its field at the grown scale and paying by the second) and viking ship kept in its wide swing,
// by a hit whenever either has gone back to rest, map 5's volcanoes throwing lava balls, the spikes, the
// explorer, the flame and the valkyrie's switch.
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
#include "screens/map/scenery/Map4FlyingSwing.h"
#include "screens/map/scenery/Map4VikingShip.h"
#include "rules/UserService.h"
#include "support/GameState.h"
#include "ui/ViewManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
// Where balls start (world units): above the board, under the arrow; one below kLostY is about to drop
// into a pocket.
constexpr float kStartY = 3.2f;
constexpr float kStartHalfWidth = 1.6f;
constexpr float kLostY = -4.0f;

class MapGame {
public:
    // `mapId`: the map the balls fly over; a map after the first is opened and travelled to first.
    explicit MapGame(int balls, int mapId = 1) : data_(std::filesystem::temp_directory_path() / "quorvell-bench-map") {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        testing_support::ResetGameState();
        engine::PlatformOptions options;
        options.contentRoot = std::filesystem::path(QUORVELL_PACKAGE_DIR) / "assets";
        options.dataDir = data_;
        options.lenientContent = true;
        platform_ = std::make_unique<engine::Platform>(std::move(options));
        kvx::RegisterGameTypes(platform_->GetTypes());
        platform_->GetSettings().SetInt("FBHadLogined", 1);
        platform_->GetScenes().LoadScene("Opening");
        kvx::MapControllerView* launcher = WaitForLauncher();
        if (!launcher) return;
        std::shared_ptr<kvx::UserService> rules;
        tavro::SC::TryResolve(rules);
        rules->SkipAllTutorial();
        if (mapId != 1 && !(launcher = OpenMap(*rules, mapId))) return;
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
    ~MapGame() {
        if (platform_) platform_->Shutdown();
        platform_.reset();
        testing_support::ResetGameState();
        std::filesystem::remove_all(data_);
    }

    bool Ready() const { return ready_; }
    engine::GameObject& AnyBall() { return balls_.front()->GetGameObject(); }
    kvx::MapView* Board() {
        std::shared_ptr<kvx::ViewManager> views;
        return tavro::SC::TryResolve(views) && views ? views->MapView.Get() : nullptr;
    }

    // The map screen's launcher once its map ball waits; none after 3000 frames.
    kvx::MapControllerView* WaitForLauncher() {
        kvx::MapControllerView* launcher = nullptr;
        for (int frame = 0; frame < 3000 && !(launcher && launcher->HasMapBall()); ++frame) {
            platform_->RunFrame();
            std::shared_ptr<kvx::ViewManager> views;
            if (tavro::SC::TryResolve(views) && views) launcher = views->MapControllerView.Get();
        }
        return launcher && launcher->HasMapBall() ? launcher : nullptr;
    }
    engine::PhysicsWorld& World() { return engine::PhysicsWorld::Of(*platform_); }

    void RunFrame() {
        KeepInFlight();
        platform_->RunFrame();
    }
    // The physics alone: the contacts it finds are not handed to the game's views.
    void Step() {
        KeepInFlight();
        World().Step(kStep);
    }

private:
    // Map `mapId` opened (unlocked first) as a jump there does: the launcher once its ball waits there.
    kvx::MapControllerView* OpenMap(kvx::UserService& rules, int mapId) {
        std::shared_ptr<kvx::ViewManager> views;
        if (!tavro::SC::TryResolve(views) || !views) return nullptr;
        if (auto map = rules.GetUserMap(mapId); map && !map->IsUnlocked()) {
            map->SetPendingUnlock(true);
            rules.UnlockUserMap(map);
        }
        rules.UpdateCurrentMapId(mapId);
        views->ReloadMap(mapId);
        for (int frame = 0; frame < 3000; ++frame) {
            platform_->RunFrame();
            kvx::MapControllerView* launcher = views->MapControllerView.Get();
            kvx::MapView* board = views->MapView.Get();
            if (launcher && launcher->HasMapBall() && board && !board->NodeViewList.empty() &&
                board->NodeViewList.front() && board->NodeViewList.front()->NodeId / 100 == mapId)
                return launcher;
        }
        return nullptr;
    }

    void KeepInFlight() {
        for (engine::Rigidbody2D* body : balls_)
            if (body->Position().y < kLostY) PutBack(*body);
    }
    void PutBack(engine::Rigidbody2D& body) {
        std::uniform_real_distribution<float> x(-kStartHalfWidth, kStartHalfWidth);
        body.GetTransform().SetPosition({x(random_), kStartY, 0});
        body.SetBodyType(engine::RigidbodyType2D::Dynamic);
        body.SetVelocity({0, -2});
    }

    std::filesystem::path data_;
    std::unique_ptr<engine::Platform> platform_;
    std::vector<engine::Rigidbody2D*> balls_;
    std::mt19937 random_{5};
    bool ready_ = false;
};

void BM_MapBoardFrame(benchmark::State& state) {
    MapGame game(static_cast<int>(state.range(0)));
    if (!game.Ready()) {
        state.SkipWithError("the map did not open with its ball at the launcher");
        return;
    }
    for (auto _ : state) game.RunFrame();
    state.SetItemsProcessed(state.iterations());
}

void BM_MapBoardStep(benchmark::State& state) {
    MapGame game(static_cast<int>(state.range(0)));
    if (!game.Ready()) {
        state.SkipWithError("the map did not open with its ball at the launcher");
        return;
    }
    for (auto _ : state) game.Step();
    state.SetItemsProcessed(state.iterations());
}

// The board of a map after the first with its scenery running: arguments map id, balls in flight. Map 4's
// swing is kept grown and its ship kept in its wide swing.
void BM_SceneryFrame(benchmark::State& state) {
    MapGame game(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
    if (!game.Ready()) {
        state.SkipWithError("the map did not open with its ball at the launcher");
        return;
    }
    std::vector<kvx::Map4FlyingSwing*> swings;
    std::vector<kvx::Map4VikingShip*> ships;
    for (const auto& view : game.Board()->NodeViewList) {
        if (auto* swing = dynamic_cast<kvx::Map4FlyingSwing*>(view.Get())) swings.push_back(swing);
        if (auto* ship = dynamic_cast<kvx::Map4VikingShip*>(view.Get())) ships.push_back(ship);
    }
    for (auto _ : state) {
        for (auto* swing : swings)
            if (swing->ActiveRemainTime() <= 0) swing->HandleNormalCollision(game.AnyBall());
        for (auto* ship : ships)
            if (ship->ActiveRemainTime() == 0) ship->HandleNormalCollision(game.AnyBall());
        game.RunFrame();
    }
    state.SetItemsProcessed(state.iterations());
}

// Each ball count runs the frame and then the step, so the two stand side by side.
[[maybe_unused]] const bool kRegistered = [] {
    for (int balls : {1, 10}) {
        benchmark::RegisterBenchmark("BM_MapBoardFrame", BM_MapBoardFrame)->Arg(balls);
        benchmark::RegisterBenchmark("BM_MapBoardStep", BM_MapBoardStep)->Arg(balls);
    }
    for (int map : {2, 3, 4, 5})
        for (int balls : {1, 10}) benchmark::RegisterBenchmark("BM_SceneryFrame", BM_SceneryFrame)->Args({map, balls});
    return true;
}();

}  // namespace
