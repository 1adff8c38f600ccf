#pragma once
// The developer panel of the map scene, opened and closed by the map screen's cheat button (its wiring
// subscribes Toggle to the map screen's CheatButtonClicked). One button per command: each changes the
// live player state through the rules (currencies, energy, buildings, maps, pets, cards, timers, packs,
// the dungeon charge) or opens a mode directly; beside them the music and sound switches and the switch
// that keeps the map screen's slots from paying.
//
// Every handler logs "cheat: " + its command's name and runs with every move of the player's balances
// recorded under the ledger source "cheats". A plain panel: game time runs on while it is open.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kvx {

class UserData;
class UserService;

class CheatPanelView : public BasePanelView {
    QV_COMPONENT(CheatPanelView)

public:
    // The commands in the order of the panel's buttons; the handler of NAME is "On" + NAME + "ButtonClick".
    static constexpr std::array<std::string_view, 31> kCommands{
        "LaunchEnergy",  "EarnMoreCoin",      "ClearCoin",      "EarnGem",          "EarnOneEnergy",
        "RefillEnergy",  "ClearEnergy",       "Steal",          "Attack",           "CheatUpgrade",
        "BeforeCompleteMap", "BreakAllNode",  "Frenzy",         "DailySpin",        "DungeonReady",
        "Boss",          "ToggleSlotReward",  "Attacked",       "Stolen",           "ReloadMap",
        "UnlockAllMap",  "UpgradeAllPet",     "EarnFood",       "ClearMapPiece",    "AddAllCard",
        "ClearAllCard",  "RefreshDailyDeal",  "RefreshStealTarget", "SkipOnePack",  "Music",
        "Sound"};
    static std::string HandlerOf(std::string_view command) { return "On" + std::string(command) + "ButtonClick"; }

    // What the commands give.
    static constexpr long long kEarnCoin = 10'000'000;
    static constexpr int kEarnGem = 10'000;
    static constexpr int kEarnFood = 10;
    static constexpr int kFrenzySeconds = 10;
    static constexpr int kStealCount = 3;
    static constexpr int kAttackCount = 1;

    // The captions of the three switches (set in the scene).
    engine::Ref<engine::Text> ToggleSlotRewardText;
    engine::Ref<engine::Text> MusicButtonText;
    engine::Ref<engine::Text> SoundButtonText;

    // Shows the panel, takes the player record on the first call, and shows the switches as they stand:
    // the slot-reward flag of the rules, and the stored volumes (a volume never stored reads 0), which
    // are stored again and given to the sound manager.
    void Init();
    // Closes the panel when it is open, otherwise Init.
    void Toggle();

    // "Slot Reward: " + "Disable" while the rules keep the slots from paying, else "Enable".
    void RefreshToggleSlotRewardText();
    // Stores the panel's volume, gives it to the sound manager and captions its switch "Music: on" (at
    // exactly 1) or "Music: off"; the sound likewise.
    void UpdateMusicVolume();
    void UpdateSoundVolume();
    void UpdateMusicText();
    void UpdateSoundText();
    // The switches: the button sound, then 0 becomes 1 and 1 becomes 0 (another volume is kept), stored
    // again and captioned.
    void OnMusicButtonClick();
    void OnSoundButtonClick();

    void OnLaunchEnergyButtonClick();
    void OnEarnMoreCoinButtonClick();
    void OnClearCoinButtonClick();
    void OnEarnGemButtonClick();
    void OnEarnOneEnergyButtonClick();
    void OnRefillEnergyButtonClick();
    void OnClearEnergyButtonClick();
    void OnStealButtonClick();
    void OnAttackButtonClick();
    void OnCheatUpgradeButtonClick();
    void OnBeforeCompleteMapButtonClick();
    void OnBreakAllNodeButtonClick();
    // Closes the panel, takes the waiting ball away and starts a frenzy of 10 s as if a slot paid it.
    void OnFrenzyButtonClick();
    void OnDailySpinButtonClick();
    void OnDungeonReadyButtonClick();
    void OnBossButtonClick();
    void OnToggleSlotRewardButtonClick();
    void OnAttackedButtonClick();
    void OnStolenButtonClick();
    void OnReloadMapButtonClick();
    void OnUnlockAllMapButtonClick();
    void OnUpgradeAllPetButtonClick();
    void OnEarnFoodButtonClick();
    void OnClearMapPieceButtonClick();
    void OnAddAllCardButtonClick();
    void OnClearAllCardButtonClick();
    void OnRefreshDailyDealButtonClick();
    // Closes the panel, moves the steal queue on and shows the new target on the map screen.
    void OnRefreshStealTargetButtonClick();
    void OnSkipOnePackButtonClick();

    float MusicVolume() const { return _musicVolume; }
    float SoundVolume() const { return _soundVolume; }

private:
    // Logs "cheat: " + `command`, then runs `action` on the rules with every move recorded under "cheats";
    // without the rules it logs a warning and does nothing.
    void Run(std::string_view command, const std::function<void(::kvx::UserService&)>& action);
    // The map scene closes and opens again on the current map.
    void ReloadMap();
    // The switch's press: the button sound, 0 <-> 1.
    void FlipVolume(float& volume);

    std::shared_ptr<UserData> _userData;
    float _musicVolume = 0;
    float _soundVolume = 0;
};

}  // namespace kvx
