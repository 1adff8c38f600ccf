/*
 * Runs the developer panel: each button handler turns a press into one named command on the live
 * rules, the view manager or the volume settings. Apart from the music and sound switches, the
 * handlers go through Run, which logs the command, finds the rules service, makes sure the player
 * record is taken and opens the ledger recording before it calls the handler's lambda. Heavier
 * changes are left to CheatCommands, and a handler that alters buildings or maps then reloads the
 * map scene. The volumes live in two fields that Init loads from the settings, the switches flip,
 * and the Update methods store, apply and caption.
 */
#include "devtools/cheat/CheatPanelView.h"

#include "data/entities/Entities.h"
#include "devtools/cheat/CheatCommands.h"
#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/board/MapControllerView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/sound/SoundManager.h"

#include <string>

namespace kvx {

// The handler names registered here have to match what HandlerOf builds from kCommands: "Music"
// gives "OnMusicButtonClick". Renaming a command or a handler therefore means changing the list,
// the declaration and this table together.
QV_DEFINE_COMPONENT(CheatPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(ToggleSlotRewardText);
    QV_FIELD(MusicButtonText);
    QV_FIELD(SoundButtonText);
    QV_METHOD(Init);
    QV_METHOD(OnMusicButtonClick);
    QV_METHOD(OnSoundButtonClick);
    QV_METHOD(OnLaunchEnergyButtonClick);
    QV_METHOD(OnEarnMoreCoinButtonClick);
    QV_METHOD(OnClearCoinButtonClick);
    QV_METHOD(OnEarnGemButtonClick);
    QV_METHOD(OnEarnOneEnergyButtonClick);
    QV_METHOD(OnRefillEnergyButtonClick);
    QV_METHOD(OnClearEnergyButtonClick);
    QV_METHOD(OnStealButtonClick);
    QV_METHOD(OnAttackButtonClick);
    QV_METHOD(OnCheatUpgradeButtonClick);
    QV_METHOD(OnBeforeCompleteMapButtonClick);
    QV_METHOD(OnBreakAllNodeButtonClick);
    QV_METHOD(OnFrenzyButtonClick);
    QV_METHOD(OnDailySpinButtonClick);
    QV_METHOD(OnDungeonReadyButtonClick);
    QV_METHOD(OnBossButtonClick);
    QV_METHOD(OnToggleSlotRewardButtonClick);
    QV_METHOD(OnAttackedButtonClick);
    QV_METHOD(OnStolenButtonClick);
    QV_METHOD(OnReloadMapButtonClick);
    QV_METHOD(OnUnlockAllMapButtonClick);
    QV_METHOD(OnUpgradeAllPetButtonClick);
    QV_METHOD(OnEarnFoodButtonClick);
    QV_METHOD(OnClearMapPieceButtonClick);
    QV_METHOD(OnAddAllCardButtonClick);
    QV_METHOD(OnClearAllCardButtonClick);
    QV_METHOD(OnRefreshDailyDealButtonClick);
    QV_METHOD(OnRefreshStealTargetButtonClick);
    QV_METHOD(OnSkipOnePackButtonClick);
}

namespace {

constexpr std::string_view kSlotRewardCaption = "Slot Reward: ";
constexpr std::string_view kMusicCaption = "Music: ";
constexpr std::string_view kSoundCaption = "Sound: ";

// Only a volume of exactly 1 reads "on", so a stored 0.5 is captioned "off" although it is not
// silent. A label that the scene leaves unset is skipped.
void SetCaption(const engine::Ref<engine::Text>& label, std::string_view caption, float volume) {
    if (label) label->SetText(std::string(caption) + (volume == 1.0f ? "on" : "off"));
}

}  // namespace

void CheatPanelView::Init() {
    Show();
    LogCall("CheatPanelView.Init");
    // The record is taken once and kept. If the rules service is not there yet, the panel still
    // opens, and Run tries again at the first command.
    if (!_userData)
        if (auto rules = UserService()) _userData = rules->UserData();
    RefreshToggleSlotRewardText();
    const engine::SettingsStore& settings = GetPlatform().GetSettings();
    // Both fields must be loaded before the Update calls below, because those write the fields
    // back to the settings. Called earlier, they would overwrite the stored volumes with the
    // fields' initial 0.
    _musicVolume = settings.GetFloat(SoundManager::kMusicVolumeKey, 0);
    _soundVolume = settings.GetFloat(SoundManager::kSoundVolumeKey, 0);
    UpdateMusicVolume();
    UpdateSoundVolume();
}

// Opening goes through Init and not just Show, so the captions and volumes are read afresh each
// time, even if something else changed them while the panel was closed.
void CheatPanelView::Toggle() {
    if (GetGameObject().ActiveSelf())
        Close();
    else
        Init();
}

void CheatPanelView::RefreshToggleSlotRewardText() {
    // Without the rules service the flag counts as not set and the caption reads "Enable".
    auto rules = UserService();
    const bool disabled = rules && rules->DisableSlotReward;
    if (ToggleSlotRewardText)
        ToggleSlotRewardText->SetText(std::string(kSlotRewardCaption) + (disabled ? "Disable" : "Enable"));
}

void CheatPanelView::UpdateMusicVolume() {
    // The setting is written first and does not depend on the sound manager, so the choice is kept
    // even when there is no manager to apply it to.
    GetPlatform().GetSettings().SetFloat(SoundManager::kMusicVolumeKey, _musicVolume);
    if (auto* sound = SoundManager()) sound->SetMusicVolume(_musicVolume);
    UpdateMusicText();
}

void CheatPanelView::UpdateSoundVolume() {
    GetPlatform().GetSettings().SetFloat(SoundManager::kSoundVolumeKey, _soundVolume);
    if (auto* sound = SoundManager()) sound->SetSoundVolume(_soundVolume);
    UpdateSoundText();
}

void CheatPanelView::UpdateMusicText() { SetCaption(MusicButtonText, kMusicCaption, _musicVolume); }
void CheatPanelView::UpdateSoundText() { SetCaption(SoundButtonText, kSoundCaption, _soundVolume); }

// Works on the caller's field through the reference, and the caller must then run the matching
// Update method to store and apply it. Comparing floats exactly is fine here, since 0 and 1 have
// exact representations. A volume of 0.5 matches neither branch and stays 0.5.
void CheatPanelView::FlipVolume(float& volume) {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    if (volume == 0.0f)
        volume = 1.0f;
    else if (volume == 1.0f)
        volume = 0.0f;
}

void CheatPanelView::OnMusicButtonClick() {
    // The two volume switches log for themselves instead of using Run: they move no balances, and
    // they work without the rules service.
    engine::Log::Info("cheat: Music");
    FlipVolume(_musicVolume);
    UpdateMusicVolume();
}

void CheatPanelView::OnSoundButtonClick() {
    engine::Log::Info("cheat: Sound");
    FlipVolume(_soundVolume);
    UpdateSoundVolume();
}

// The parameter type is written ::kvx::UserService because plain UserService inside this class is
// the accessor called below. The action is called before Run returns, so the handlers' lambdas can
// capture this.
void CheatPanelView::Run(std::string_view command, const std::function<void(::kvx::UserService&)>& action) {
    engine::Log::Info("cheat: {}", command);
    auto rules = UserService();
    if (!rules) {
        engine::Log::Warning("cheat {}: the rules service is not running; nothing is done", command);
        return;
    }
    // Must come before the action: the lambdas that clear or refill a balance dereference
    // _userData without a test of their own.
    if (!_userData) _userData = rules->UserData();
    // The local is never read, but it has to stay alive until the action has returned, so that the
    // moves made inside fall under the cheats source. Dropping the variable would end the
    // recording before the action starts.
    auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Cheats);
    action(*rules);
}

// Passes 0 instead of a map id, while the reload and unlock handlers pass CurrentMapId themselves.
// Without a view manager nothing is reloaded.
void CheatPanelView::ReloadMap() {
    if (auto* views = ViewManager()) views->ReloadMap(0);
}

void CheatPanelView::OnLaunchEnergyButtonClick() {
    Run("LaunchEnergy", [](::kvx::UserService& rules) { CheatCommands(rules).UnlockLaunchEnergy(); });
}

void CheatPanelView::OnEarnMoreCoinButtonClick() {
    Run("EarnMoreCoin", [](::kvx::UserService& rules) { rules.EarnCoin(kEarnCoin); });
}

void CheatPanelView::OnClearCoinButtonClick() {
    // Spends exactly the balance held at the time of the press, which brings the coins to zero:
    // with 1,250 coins it spends 1,250.
    Run("ClearCoin", [this](::kvx::UserService& rules) { rules.SpendCoin(_userData->UserCoin()); });
}

void CheatPanelView::OnEarnGemButtonClick() {
    Run("EarnGem", [](::kvx::UserService& rules) { rules.EarnGem(kEarnGem); });
}

void CheatPanelView::OnEarnOneEnergyButtonClick() {
    Run("EarnOneEnergy", [](::kvx::UserService& rules) { rules.EarnEnergy(1); });
}

void CheatPanelView::OnRefillEnergyButtonClick() {
    Run("RefillEnergy", [this](::kvx::UserService& rules) {
        // Earns the difference up to the total: with a total of 50 and 20 left, it earns 30.
        const int total = rules.UserRuntime ? rules.UserRuntime->TotalEnergy() : 0;
        rules.EarnEnergy(total - _userData->UserEnergy());
    });
}

void CheatPanelView::OnClearEnergyButtonClick() {
    Run("ClearEnergy", [this](::kvx::UserService& rules) {
        // Energy is held in two amounts and both are spent in one call: 30 of UserEnergy and 15 of
        // StackEnergy make a spend of 45.
        rules.SpendEnergy(_userData->UserEnergy() + _userData->StackEnergy());
    });
}

void CheatPanelView::OnStealButtonClick() {
    Run("Steal", [this](::kvx::UserService&) {
        if (auto* views = ViewManager()) views->OpenStealMap(views->CurrentMapId, kStealCount);
    });
}

void CheatPanelView::OnAttackButtonClick() {
    Run("Attack", [this](::kvx::UserService&) {
        if (auto* views = ViewManager()) views->OpenAttackMap(kAttackCount);
    });
}

void CheatPanelView::OnCheatUpgradeButtonClick() {
    Run("CheatUpgrade", [this](::kvx::UserService& rules) {
        // The change is made before the reload, so that the reopened scene is built from the new
        // state. The two following handlers keep the same order.
        if (auto* views = ViewManager()) CheatCommands(rules).UpgradeByCoins(views->CurrentMapId);
        ReloadMap();
    });
}

void CheatPanelView::OnBeforeCompleteMapButtonClick() {
    Run("BeforeCompleteMap", [this](::kvx::UserService& rules) {
        if (auto* views = ViewManager()) CheatCommands(rules).BeforeCompleteMap(views->CurrentMapId);
        ReloadMap();
    });
}

void CheatPanelView::OnBreakAllNodeButtonClick() {
    Run("BreakAllNode", [this](::kvx::UserService& rules) {
        if (auto* views = ViewManager()) CheatCommands(rules).BreakAllNodes(views->CurrentMapId);
        ReloadMap();
    });
}

void CheatPanelView::OnFrenzyButtonClick() {
    Run("Frenzy", [this](::kvx::UserService&) {
        Close();
        auto* views = ViewManager();
        if (!views) return;
        // The waiting ball is removed before the reward starts the frenzy. Both the map controller
        // and the map screen may be absent, and each is tested on its own.
        if (views->MapControllerView) views->MapControllerView->CheckDespawnMapBall();
        if (MapPanelView* screen = views->MapPanelView.Get())
            screen->SlotEarnReward(std::string(SlotRewardType::Frenzy), kFrenzySeconds, nullptr);
    });
}

void CheatPanelView::OnDailySpinButtonClick() {
    Run("DailySpin", [this](::kvx::UserService& rules) {
        // The refill comes before the panel opens, so the daily spin opens with energy to play.
        rules.RefillDailySpinEnergy();
        if (auto* views = ViewManager()) views->OpenDailySpin();
    });
}

void CheatPanelView::OnDungeonReadyButtonClick() {
    Run("DungeonReady", [this](::kvx::UserService& rules) {
        auto* views = ViewManager();
        // The view manager is tested first, since CurrentMapId is read through it. The scene
        // reloads only if ChargeDungeon returns true.
        if (views && CheatCommands(rules).ChargeDungeon(views->CurrentMapId)) ReloadMap();
    });
}

void CheatPanelView::OnBossButtonClick() {
    Run("Boss", [this](::kvx::UserService& rules) {
        auto* views = ViewManager();
        // The dungeon opens only after PrepareBoss has returned true; otherwise the press has no
        // visible effect beyond the log line.
        if (views && CheatCommands(rules).PrepareBoss(views->CurrentMapId)) views->OpenDungeon(0, -1);
    });
}

void CheatPanelView::OnToggleSlotRewardButtonClick() {
    Run("ToggleSlotReward", [this](::kvx::UserService& rules) {
        rules.ToggleDisableSlotReward();
        // The caption is read from the rules' flag, so it has to be refreshed after the toggle.
        RefreshToggleSlotRewardText();
    });
}

void CheatPanelView::OnAttackedButtonClick() {
    Run("Attacked", [](::kvx::UserService& rules) { CheatCommands(rules).BringAttackDue(); });
}

void CheatPanelView::OnStolenButtonClick() {
    Run("Stolen", [](::kvx::UserService& rules) { CheatCommands(rules).BringTheftDue(); });
}

void CheatPanelView::OnReloadMapButtonClick() {
    Run("ReloadMap", [this](::kvx::UserService&) {
        if (auto* views = ViewManager()) views->ReloadMap(views->CurrentMapId);
    });
}

void CheatPanelView::OnUnlockAllMapButtonClick() {
    Run("UnlockAllMap", [this](::kvx::UserService& rules) {
        CheatCommands(rules).UnlockAllMaps();
        if (auto* views = ViewManager()) views->ReloadMap(views->CurrentMapId);
    });
}

void CheatPanelView::OnUpgradeAllPetButtonClick() {
    Run("UpgradeAllPet", [](::kvx::UserService& rules) { CheatCommands(rules).UpgradeAllPets(); });
}

void CheatPanelView::OnEarnFoodButtonClick() {
    Run("EarnFood", [](::kvx::UserService& rules) { rules.EarnFood(kEarnFood); });
}

void CheatPanelView::OnClearMapPieceButtonClick() {
    Run("ClearMapPiece", [](::kvx::UserService& rules) { rules.ClearMapPiece(); });
}

void CheatPanelView::OnAddAllCardButtonClick() {
    Run("AddAllCard", [](::kvx::UserService& rules) { CheatCommands(rules).AddAllCards(); });
}

void CheatPanelView::OnClearAllCardButtonClick() {
    Run("ClearAllCard", [](::kvx::UserService& rules) { CheatCommands(rules).ClearAllCards(); });
}

void CheatPanelView::OnRefreshDailyDealButtonClick() {
    Run("RefreshDailyDeal", [](::kvx::UserService& rules) { rules.CheckRefreshAllUserDailyDeal(false); });
}

void CheatPanelView::OnRefreshStealTargetButtonClick() {
    Run("RefreshStealTarget", [this](::kvx::UserService& rules) {
        Close();
        // The queue moves on before the map screen is asked to update, otherwise the screen would
        // look at the old target. The queue also moves when no map screen is there.
        rules.UpdateFakePlayerStealQueue();
        if (auto* views = ViewManager())
            if (MapPanelView* screen = views->MapPanelView.Get()) screen->CheckUpdateStealTarget();
    });
}

void CheatPanelView::OnSkipOnePackButtonClick() {
    Run("SkipOnePack", [](::kvx::UserService& rules) { CheatCommands(rules).SkipOnePack(); });
}

}  // namespace kvx
