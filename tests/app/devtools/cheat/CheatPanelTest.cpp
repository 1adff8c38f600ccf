// The cheat panel on the game's map screen: its switches and their stored volumes, every command pressed
// on its own button with what it moved recorded under "cheats", the two commands that close the panel,
// and the script step that presses the buttons as a player does.
#include "data/entities/Entities.h"
#include "devtools/cheat/CheatPanelView.h"
#include "devtools/script/ScriptRunner.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/SC.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/board/MapControllerView.h"
#include "support/MapScreenWorld.h"
#include "ui/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kvx::Balance;
using kvx::CheatPanelView;

struct CheatWorld : testing_support::MapScreenWorld {
    CheatPanelView& Panel() { return *views().CheatPanelView; }
    engine::SettingsStore& Settings() { return game.harness.GetPlatform().GetSettings(); }
    kvx::SoundManager& Sound() {
        std::shared_ptr<kvx::SoundManager> sound;
        tavro::SC::TryResolve(sound);
        return *sound;
    }
    // The active button of the open panel whose click calls the command's handler on the panel.
    engine::Button* ButtonOf(std::string_view command) {
        const std::string handler = CheatPanelView::HandlerOf(command);
        for (engine::Button* button : Panel().GetGameObject().GetComponentsInChildren<engine::Button>(false))
            for (const auto& call : button->onClick)
                if (call.method == handler && call.target.Get() == &Panel().GetGameObject()) return button;
        return nullptr;
    }
    // Opens the panel when it is closed and presses the command's button.
    void Press(std::string_view command) {
        if (!Panel().IsShowing()) Panel().Init();
        engine::Button* button = ButtonOf(command);
        ASSERT_NE(button, nullptr) << command;
        button->Press();
    }
    std::string Caption(const engine::Ref<engine::Text>& label) { return label ? label->GetText() : "(none)"; }
    // After a command that reloads the map: the map scene back with its panel, the transition over.
    ::testing::AssertionResult MapReloaded() {
        if (auto seen = game.RunUntilSeen("loaded Map"); !seen) return seen;
        game.events.clear();
        auto back = game.harness.RunUntil("the cheat panel", [&] { return views().CheatPanelView && views().MapPanelView; });
        RunSeconds(2);
        return back;
    }
    long ButtonSounds() {
        long n = 0;
        for (const auto& line : game.harness.Audio().Lines()) n += line.starts_with("play SFX_button_general");
        return n;
    }
};

TEST(CheatPanel, TheSwitchesFlipZeroAndOneKeepAnyOtherVolumeAndShowTheSlotRewardFlag) {
    CheatWorld w;
    ASSERT_TRUE(w.started);
    auto& settings = w.Settings();
    auto& panel = w.Panel();
    auto& sound = w.Sound();
    // A settings file without the volumes (the first start stores both as 1): they read 0, are stored as 0
    // and silence the game.
    settings.DeleteKey(kvx::SoundManager::kMusicVolumeKey);
    settings.DeleteKey(kvx::SoundManager::kSoundVolumeKey);
    panel.Init();
    EXPECT_EQ(w.Caption(panel.MusicButtonText), "Music: off");
    EXPECT_EQ(w.Caption(panel.SoundButtonText), "Sound: off");
    EXPECT_TRUE(settings.HasKey(kvx::SoundManager::kMusicVolumeKey));
    EXPECT_EQ(settings.GetFloat(kvx::SoundManager::kSoundVolumeKey, -1), 0.0f);
    EXPECT_EQ(sound.MusicVolume(), 0.0f);
    EXPECT_EQ(sound.SoundVolume(), 0.0f);
    EXPECT_EQ(w.Caption(panel.ToggleSlotRewardText), "Slot Reward: Enable");

    // 0 -> 1 -> 0 -> 1, each stored and given to the sound manager, each with the button sound.
    const long sounds = w.ButtonSounds();
    for (float expected : {1.0f, 0.0f, 1.0f}) {
        w.Press("Music");
        EXPECT_EQ(settings.GetFloat(kvx::SoundManager::kMusicVolumeKey, -1), expected);
        EXPECT_EQ(sound.MusicVolume(), expected);
        EXPECT_EQ(w.Caption(panel.MusicButtonText), expected == 1.0f ? "Music: on" : "Music: off");
    }
    EXPECT_EQ(w.ButtonSounds() - sounds, 3);

    // Another volume is kept by its switch, stored again and shown off.
    settings.SetFloat(kvx::SoundManager::kSoundVolumeKey, 0.5f);
    panel.Close();
    panel.Init();
    settings.DeleteKey(kvx::SoundManager::kSoundVolumeKey);
    w.Press("Sound");
    EXPECT_EQ(settings.GetFloat(kvx::SoundManager::kSoundVolumeKey, -1), 0.5f);
    EXPECT_EQ(sound.SoundVolume(), 0.5f);
    EXPECT_EQ(w.Caption(panel.SoundButtonText), "Sound: off");
    EXPECT_EQ(w.Count("cheat: Music"), 3u);
    EXPECT_EQ(w.Count("cheat: Sound"), 1u);

    // The slot-reward caption follows the rules' flag, which the panel does not keep.
    w.Press("ToggleSlotReward");
    EXPECT_TRUE(w.rules->DisableSlotReward);
    EXPECT_EQ(w.Caption(panel.ToggleSlotRewardText), "Slot Reward: Disable");
    w.rules->ToggleDisableSlotReward();
    panel.Close();
    panel.Init();
    EXPECT_EQ(w.Caption(panel.ToggleSlotRewardText), "Slot Reward: Enable");
}

// Every command that stays on the map, pressed on its button in the panel's order: the panel's buttons
// are on the screen and captioned, and each command moves the balances only under "cheats".
TEST(CheatPanel, EveryCommandsButtonIsOnTheScreenAndWhatItMovesIsRecordedUnderCheats) {
    CheatWorld w;
    ASSERT_TRUE(w.started);
    w.Panel().Init();
    engine::Canvas::ForceUpdateCanvases(w.game.harness.GetPlatform());
    std::set<std::pair<int, int>> centres;
    for (std::string_view command : CheatPanelView::kCommands) {
        engine::Button* button = w.ButtonOf(command);
        ASSERT_NE(button, nullptr) << command;
        const engine::Vec2 at = engine::Canvas::ScreenCenterOf(button->GetGameObject());
        EXPECT_TRUE(at.x > 0 && at.x < 640 && at.y > 0 && at.y < 1136) << command << " at " << at.x << ", " << at.y;
        EXPECT_TRUE(centres.insert({static_cast<int>(at.x), static_cast<int>(at.y)}).second) << command;
        auto* caption = button->GetGameObject().GetComponentInChildren<engine::Text>();
        EXPECT_TRUE(caption && !caption->GetText().empty()) << command;
    }

    const auto& data = w.rules->UserData();
    data->SetUserMapPiece(2);  // something for ClearMapPiece to clear
    auto& moves = w.rules->CurrencyMoveRecord;
    const std::set<std::string_view> reloads{"CheatUpgrade", "BeforeCompleteMap", "BreakAllNode", "DungeonReady",
                                             "UnlockAllMap"};
    for (std::string_view command :
         {"LaunchEnergy", "EarnMoreCoin", "ClearCoin", "EarnGem", "EarnOneEnergy", "RefillEnergy", "ClearEnergy",
          "CheatUpgrade", "BeforeCompleteMap", "BreakAllNode", "DungeonReady", "ToggleSlotReward", "Attacked",
          "Stolen", "UnlockAllMap", "UpgradeAllPet", "EarnFood", "ClearMapPiece", "AddAllCard", "ClearAllCard",
          "RefreshDailyDeal", "SkipOnePack"}) {
        std::map<Balance, std::int64_t> balances;
        std::map<Balance, kvx::CurrencyMoves::SourceSums> sources;
        for (Balance b : kvx::kBalances) {
            balances[b] = kvx::BalanceOf(*data, b);
            sources[b] = moves.Sources(b);
        }
        w.Press(command);
        for (Balance b : kvx::kBalances) {
            auto after = moves.Sources(b);
            const std::int64_t cheats = after[std::string(kvx::MoveSource::Cheats)] -
                                        sources[b][std::string(kvx::MoveSource::Cheats)];
            EXPECT_EQ(kvx::BalanceOf(*data, b) - balances[b], cheats) << command << ": " << kvx::BalanceName(b);
            after.erase(std::string(kvx::MoveSource::Cheats));
            sources[b].erase(std::string(kvx::MoveSource::Cheats));
            EXPECT_EQ(after, sources[b]) << command << ": " << kvx::BalanceName(b) << " moved under another source";
        }
        EXPECT_EQ(w.Count("cheat: " + std::string(command)), 1u) << command;
        if (reloads.contains(command)) {
            ASSERT_TRUE(w.MapReloaded()) << command;
        }
    }
    EXPECT_EQ(moves.Of(Balance::Gem, kvx::MoveSource::Cheats), 10'000) << "the gem prices were given back";
    EXPECT_EQ(data->UserMapPiece(), 0);
    EXPECT_EQ(data->UserEnergy() + data->StackEnergy(), 0);
}

// ClearEnergy empties the stack and the energy; RefillEnergy at the cap asks the rules for nothing, which
// restarts the recharge countdown.
TEST(CheatPanel, TheEnergyCommandsEmptyTheStackAndRestartTheCountdownAtTheCap) {
    CheatWorld w;
    ASSERT_TRUE(w.started);
    const auto& data = w.rules->UserData();
    data->SetUserEnergy(7);
    data->SetStackEnergy(4);
    w.Press("ClearEnergy");
    EXPECT_EQ(data->UserEnergy(), 0);
    EXPECT_EQ(data->StackEnergy(), 0);

    const int cap = w.rules->UserRuntime->TotalEnergy();
    data->SetUserEnergy(cap);
    data->SetNextEnergyRemainTime(5);
    w.Press("RefillEnergy");
    EXPECT_EQ(data->UserEnergy(), cap);
    EXPECT_EQ(data->NextEnergyRemainTime(), w.rules->UserRuntime->EnergyRechargeTime());
    EXPECT_FALSE(w.Logged("earn energy negative amount"));
}

// RefreshStealTarget and Frenzy close the panel themselves: the next steal target is picked and shown
// after the overlay's refresh; the frenzy takes the waiting ball away and runs 10 s without a slot.
TEST(CheatPanel, TheCommandsThatCloseThePanelRefreshTheStealTargetAndStartAFrenzy) {
    CheatWorld w;
    ASSERT_TRUE(w.started);
    auto& screen = *w.views().MapPanelView;
    const int shown = screen.CurrentStealPlayerId();
    w.Press("RefreshStealTarget");
    EXPECT_FALSE(w.Panel().IsShowing());
    const int next = w.rules->UserFakePlayer()->NextStealPlayerId();
    EXPECT_NE(next, shown);
    ASSERT_TRUE(w.game.harness.RunUntil("the new target shown", [&] { return screen.CurrentStealPlayerId() == next; }));
    w.RunSeconds(1);
    EXPECT_EQ(w.TimeScale(), 1.0f);

    auto& board = *w.views().MapControllerView;
    ASSERT_TRUE(board.HasMapBall());
    std::vector<std::string> slots;
    for (const auto& slot : screen.UserSlotList())
        slots.push_back(slot->CurrentSlotRewardType() + std::to_string(slot->CurrentRewardAmount()));
    w.Press("Frenzy");
    EXPECT_FALSE(w.Panel().IsShowing());
    EXPECT_FALSE(board.HasMapBall());
    EXPECT_TRUE(w.Logged("earn slot reward - Frenzy 10, reward x 1"));
    w.RunSeconds(3);  // the frenzy effect
    EXPECT_EQ(screen.FrenzyRemainTime(), 10.0f);
    std::vector<std::string> after;
    for (const auto& slot : screen.UserSlotList())
        after.push_back(slot->CurrentSlotRewardType() + std::to_string(slot->CurrentRewardAmount()));
    EXPECT_EQ(after, slots) << "no slot was paid or dealt again";
}

// The script step presses the button bound to the handler, as a tap on the screen; it stops naming why it
// cannot.
TEST(CheatPanel, TheScriptStepTapsTheBoundButtonOrSaysWhyItCannot) {
    CheatWorld w;
    ASSERT_TRUE(w.started);
    auto run = [&](std::string_view text) {
        auto lines = kvx::script::ParseScript(text, "test");
        EXPECT_TRUE(lines);
        kvx::script::ScriptRunner runner(w.game.harness.GetPlatform(), std::move(*lines));
        for (int i = 0; i < 600 && !runner.Advance(); ++i) w.RunFrames(1);
        return runner.Finish();
    };
    EXPECT_EQ(run("cheat EarnGem\n"), 1);
    EXPECT_TRUE(w.Logged("cheat EarnGem: the map screen's cheat button is hidden"));

    w.views().MapPanelView->CheatButton->SetActive(true);  // as a skin with cheats on shows it
    const int gems = w.rules->UserData()->UserGem();
    EXPECT_EQ(run("cheat EarnGem\n"), 0);
    EXPECT_EQ(w.rules->UserData()->UserGem() - gems, 10'000);
    EXPECT_TRUE(w.Panel().IsShowing()) << "opened by its button";

    w.ButtonOf("EarnFood")->onClick.clear();
    EXPECT_EQ(run("cheat EarnFood\n"), 1);
    EXPECT_TRUE(w.Logged("cheat EarnFood: no active button is bound to CheatPanelView.OnEarnFoodButtonClick"));
}

}  // namespace
