#pragma once
// The world of the daily-spin tests: the board world of the map tests (the rules on a small configuration
// of map 1, the view manager, the overlay with its blocker, the sound manager, the atlases) with the daily
// spin's configuration, the shipped board, ball and panel copied into the package, the daily-spin
// launcher built in code (its arrow at the scene's place), a map UI, UI and card atlas, and a UI pool
// holding the coin effect. Open() sets the three up as the scene's wiring does: the panel, the board in
// Normal mode, then the launcher.

#include "engine/anim/TweenManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "screens/collections/CollectionsTypes.h"
#include "screens/collections/dailyspin/DailySpinMap.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "screens/collections/dailyspin/DailySpinNode.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"
#include "screens/map/BoardWorld.h"
#include "screens/map/ShippedContent.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace dailyspintest {

// The parts of the configuration the tests vary.
struct Config {
    int slot2 = 100;
    int slot3 = 1000;
    std::string iapMultiplier = "3";  // "DailySpinIAPMultiplier"
    std::string jackpotMultiplier = "1.5";
    int addCoinPerSecond = 10;
    int freeSpins = 3;  // "DailySpinCount"
    bool slotRow = true;
    bool jackpotRow = true;
};

// Map 1's slot row (50, slot2, slot3, 200, 70), jackpot rows 1 (the given multiplier and growth) and 2
// (x 2, 40 a second), the force sequence 1, 2, 3 and the bonus cycle 500 coins, one free spin, a card of a
// rarity no card has, 5 gems.
inline std::string Seed(const Config& c = {}) {
    std::string sql(maptest::kBoardSeed);
    sql += fmt::format(R"(
INSERT INTO general_config ("key", "value") VALUES ('DailySpinCount', {}), ('DailySpinIAPMultiplier', {}),
  ('DailySpinIAPEnergyCount', 3);
INSERT INTO daily_spin_force_sequence ("index", "group") VALUES (1, 1), (2, 2), (3, 3);
INSERT INTO daily_spin_bonus_reward ("index", reward_type, reward_reference_id, reward_amount) VALUES
  (1, 'Coin', 0, 500), (2, 'DailySpinEnergy', 0, 1), (3, 'Card', 9, 1), (4, 'Gem', 0, 5);
)",
                       c.freeSpins, c.iapMultiplier);
    if (c.slotRow)
        sql += fmt::format("INSERT INTO daily_spin_slot_config (unlock_map_count, slot_1_coin, slot_2_coin, slot_3_coin, "
                           "slot_4_coin, slot_5_coin) VALUES (1, 50, {}, {}, 200, 70);\n",
                           c.slot2, c.slot3);
    if (c.jackpotRow)
        sql += fmt::format("INSERT INTO daily_spin_jackpot_config (\"index\", multiplier, add_coin_per_second) VALUES "
                           "(1, {}, {}), (2, 2, 40);\n",
                           c.jackpotMultiplier, c.addCoinPerSecond);
    return sql;
}

inline constexpr std::string_view kPanelPath = "Prefabs/UI/DailySpin/DailySpinPanel";
inline constexpr std::string_view kBoardPath = "Prefabs/World/Map/DailySpinMap";
// Where the scene puts the arrow.
inline constexpr float kArrowY = 3.45f;

struct DailySpinWorld : maptest::BoardWorld {
    explicit DailySpinWorld(const Config& config = {}) : DailySpinWorld(Seed(config)) {}
    explicit DailySpinWorld(const std::string& seed) : maptest::BoardWorld(seed) {
        kvx::RegisterCollectionsTypes(platform().GetTypes());
        maptest::CopyShippedPrefabs(w.package, {kBoardPath.data(), "Prefabs/World/Map/MapBall", kPanelPath.data()});
        views->MapUIAtlas = &engine::GameObject::Create("MapUIAtlas").AddComponent<engine::Atlas>();
        views->UIAtlas = &engine::GameObject::Create("UIAtlas").AddComponent<engine::Atlas>();
        views->CardAtlas = &engine::GameObject::Create("CardAtlas").AddComponent<engine::Atlas>();
        // The coin effect in the UI pool the reveals spawn it from.
        auto& holder = engine::GameObject::Create("SpinTemplates", &effects->pool->GetTransform());
        holder.SetActive(false);
        effects->pool->templates.push_back(&engine::GameObject::Create("DailySpinEarnCoin1", &holder.GetTransform(),
                                                                        engine::TransformKind::Rect));
    }

    // The shipped board, known to the view manager.
    kvx::DailySpinMap& MakeSpinBoard() {
        auto& board = maptest::InstantiateResource(platform(), std::string(kBoardPath), nullptr);
        spinBoard = board.GetComponent<kvx::DailySpinMap>();
        views->DailySpinMap = spinBoard;
        views->MapView = spinBoard;
        return *spinBoard;
    }
    // The launcher with its arrow at the scene's place, known to the view manager (not started).
    kvx::DailySpinMapControllerView& MakeSpinLauncher() {
        auto& root = engine::GameObject::Create("DailySpinMapController");
        auto& arrow = engine::GameObject::Create("ShootArrow", &root.GetTransform());
        arrow.GetTransform().SetPosition({0, kArrowY, 0});
        arrow.GetTransform().SetLocalEulerAngles({0, 0, 180});
        launcher = &root.AddComponent<kvx::DailySpinMapControllerView>();
        launcher->ShootArrow = &arrow.GetTransform();
        views->DailySpinMapControllerView = launcher;
        return *launcher;
    }
    // The shipped panel under a canvas, known to the view manager (not opened).
    kvx::DailySpinPanelView& MakePanel() {
        auto& root = engine::GameObject::Create("UIRoot", nullptr, engine::TransformKind::Rect);
        root.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::ScreenSpaceOverlay;
        auto& o = maptest::InstantiateResource(platform(), std::string(kPanelPath), &root.GetTransform());
        panel = o.GetComponent<kvx::DailySpinPanelView>();
        views->DailySpinPanelView = panel;
        return *panel;
    }
    // Everything made and set up as the scene's wiring does.
    void Open() {
        if (!spinBoard) MakeSpinBoard();
        if (!launcher) MakeSpinLauncher();
        if (!panel) MakePanel();
        panel->Init();
        spinBoard->Init(kvx::MapMode::Normal, nullptr);
        launcher->Init();
    }

    // A press and release of the launch button, as the pointer trigger calls them.
    void Press() {
        panel->OnLaunchButtonDown();
        panel->OnLaunchButtonUp();
    }
    // The flying ball held where it is (its body static), so that its flight lasts.
    void HoldBall() {
        launcher->MapBallObject()->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    }
    // A press, then the ball put away and pocket `index` reported, as the pocket does.
    void LaunchInto(int index) {
        Press();
        engine::GameObject* ball = launcher->MapBallObject();
        launcher->DespawnBall(*ball);
        panel->BallReachSlotIndexZone(index);
    }
    // Real seconds of frames, the game's time scale left as it is.
    void Run(double seconds) { harness().RunSeconds(seconds); }
    double Now() { return harness().GetClock().UnscaledTime(); }
    std::string Text(const engine::Ref<engine::Text>& text) const { return text ? text->GetText() : "<none>"; }
    std::string Sprite(const engine::Ref<engine::Image>& image) const {
        return image && image->GetSprite() ? image->GetSprite()->name : "none";
    }
    kvx::UserData& data() { return *rules().UserData(); }

    kvx::DailySpinMap* spinBoard = nullptr;
    kvx::DailySpinMapControllerView* launcher = nullptr;
    kvx::DailySpinPanelView* panel = nullptr;
};

}  // namespace dailyspintest
