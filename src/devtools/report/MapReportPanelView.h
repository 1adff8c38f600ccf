#pragma once
// The HUD of the developer balancing report ("MapReport" scene, under "UIRoot"): the coin balance, the
// five pockets with a drop counter each, the launch button and the upgrade button with its badge. It
// counts the dungeon hits of a run (the board's DungeonHitInReport) and replaces the map screen's slot
// reward by a simulated one that pays what feeds the reports (coins, gems) or records what an attack or
// a steal would have paid, deals the slot's next reward and hands the turn back to the launcher.
//
// - Pocket k of the board (the slot zone with 1-based Index k) is entry k - 1 of the slots (in pocket
//   order, SlotsInPocketOrder), of SlotAnimatorList, SlotTextList and SlotDropCountArray.
// - A ball's drop is counted before its reward step, so the drop belongs to the counts of the line the
//   reward step may write (every line of a launch-angle report holds exactly its launches).
// - Init sets the balance to 1,000,000,000 (on the entity; the rules save it with the next earn).
// - The launch button: a tap while automatic launching is off launches once; held 1 s of game time it
//   switches automatic launching on; a press while it is on switches it off on release.
// - The upgrade button opens the upgrade panel while a ball waits at the launcher, else switches
//   automatic launching off.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "ui/Animators.h"
#include "ui/UiTypes.h"
#include "ui/base/BasePanelView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Tweener;
}

namespace kvx {

class UserData;
class UserRuntime;
class UserSlot;

class MapReportPanelView : public BasePanelView {
    QV_COMPONENT(MapReportPanelView)

public:
    static constexpr std::size_t kPockets = 5;
    // Coins the panel sets the balance to.
    static constexpr std::int64_t kReportCoins = 1'000'000'000;
    // Seconds of real time of the balance's count-up.
    static constexpr float kCoinCountSeconds = 0.1f;
    // Seconds of game time a held launch button takes to switch automatic launching on.
    static constexpr float kHoldLaunchSeconds = 1.0f;
    static constexpr std::string_view kLaunchLabelReleased = "shoot_button_en";
    static constexpr std::string_view kLaunchLabelPressed = "shoot_button_stop_en";

    // Set in the scene.
    engine::Ref<engine::GameObject> CurrencyContainer;
    engine::Ref<engine::Text> CoinText;
    std::vector<engine::Ref<::kvx::SlotAnimator>> SlotAnimatorList;
    std::vector<engine::Ref<engine::Text>> SlotTextList;
    engine::Ref<engine::GameObject> LaunchUp;
    engine::Ref<engine::GameObject> LaunchDown;
    engine::Ref<engine::Image> LaunchDownText;
    engine::Ref<engine::Button> UpgradeButton;
    engine::Ref<engine::GameObject> UpgradeCountFrame;
    engine::Ref<engine::Text> UpgradeCountText;

    // Drops per pocket since the last clear.
    std::array<int, kPockets> SlotDropCountArray{};

    // From ViewManager::InitMapReport, before the board and the launcher.
    void Init(MapReportType mapReportType, int mapId);
    // A map ball left pocket `index` (1-based), after the launcher took it.
    void BallReachSlotIndexZone(int index);
    // The simulated reward of a pocket; ends with the slot dealt again and the launcher's respawn step.
    void SlotEarnReward(const std::string& rewardType, int amount, const std::shared_ptr<::kvx::UserSlot>& slot);
    // One more hit of the report board's dungeon building.
    void UpdateDungeonHitCount();
    int DungeonHitCount() const { return _dungeonHitCount; }
    // Every counter to 0 (and its text).
    void ClearCounts();
    // Automatic launching on or off: the view manager's flag, the button's look, the launcher told.
    void UpdateAutoLaunch(bool autoLaunch);

    void OnLaunchButtonDown();
    void OnLaunchButtonUp();
    void OnUpgradeButtonClick();

    // The slots in pocket order.
    const std::vector<std::shared_ptr<::kvx::UserSlot>>& UserSlotList() const { return _userSlotList; }
    float HoldLaunchTime() const { return _holdLaunchTime; }

    // The hold countdown of the launch button.
    void Update() override;

private:
    void OnUserCoinChanged(bool animate);
    void OnCanUpgradeCountChanged();
    // The look of pocket `index` by its slot's rarity.
    void ShowPocketLook(std::size_t index);
    void ShowLaunchLook(bool pressed, std::string_view label);

    std::shared_ptr<::kvx::UserRuntime> _userRuntime;
    std::shared_ptr<::kvx::UserData> _userData;
    std::vector<std::shared_ptr<::kvx::UserSlot>> _userSlotList;
    int _dungeonHitCount = 0;
    int _mapId = 0;
    std::int64_t _oldCoin = 0;
    float _holdLaunchTime = 0;
    bool _fromNoAutoLaunch = false;
    std::weak_ptr<engine::Tweener> _coinCount;
    engine::Subscription _dungeonHits;
};

}  // namespace kvx
