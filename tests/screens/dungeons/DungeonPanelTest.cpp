// The dungeon panel on "Dungeon_1" (the sandbox boss, whose intro calls back at once): the flags of the
// bar, the damage text, the start card and "GO" with their times, the quit question, the flipper keys,
// the entry's statistics, and the levels it refuses.
#include "screens/dungeons/DungeonWorld.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "framework/Constants.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/panels/AlertYesNoPanelView.h"

#include <cmath>

namespace dungeontest {
namespace {

using kvx::DungeonPanelView;

struct Panel : DungeonWorld {
    DungeonPanelView& panel() { return *views->DungeonPanelView; }
    double RealTime() { return harness().GetClock().UnscaledTime(); }
    float TimeScale() { return harness().GetClock().TimeScale(); }
    // The scene is looked up by name each time, so this turns false once the dungeon has closed
    // itself.
    bool Loaded() { return platform().GetScenes().GetSceneByName("Dungeon_1").IsLoaded(); }
    std::string FlagSprite(int i) { return panel().MilestoneList[i]->SpriteName(); }
    float PowerUpAlpha() { return panel().PowerUpTextContainer->Alpha(); }
    std::string PowerUpText() { return panel().PowerUpText->GetText(); }
    // The overlay's blocker and the yes/no question, as the main scene has them.
    void AddOverlay() {
        // The tests call this before they load the dungeon, so the overlay is already in the views
        // when the panel starts.
        auto& overlay = engine::GameObject::Create("GameOverlay").AddComponent<kvx::GameOverlayView>();
        overlay.UIBlocker = &engine::GameObject::Create("UIBlocker");
        views->GameOverlayView = &overlay;
    }
    // The game clock's seconds of the countdown (the rules' per-second update).
    void CountSeconds(int n) {
        // The rules are called directly, so no frames pass and the time scale has no say. A
        // countdown that stands still under these calls is held by the game's state, not by a
        // stopped clock.
        for (int i = 0; i < n; ++i) rules().UpdateDungeonCountdown();
    }
    void AddQuestion() {
        views->AlertYesNoPanelView = &engine::GameObject::Create("AlertYesNoPanel").AddComponent<kvx::AlertYesNoPanelView>();
    }
};

TEST(DungeonPanel, FlagsSitAtTheirMarksAlongTheBar) {
    const struct {
        int mark, total;
        float x;
    } cases[] = {{0, 60, -2}, {60, 60, 417}, {30, 60, 207.5f}, {40, 60, 40.0f / 60 * 419 - 2}};
    // The bar is 419 wide and starts at -2, so x = mark / total * 419 - 2: a mark of 30 out of 60
    // gives 209.5 - 2 = 207.5. The height is the same for every flag.
    for (const auto& c : cases) {
        const auto at = DungeonPanelView::MilestonePosition(c.mark, c.total);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.mark << " of " << c.total;
        EXPECT_FLOAT_EQ(at.y, -8) << c.mark << " of " << c.total;
    }
    Panel d;
    d.LoadScene(kSandboxScene);
    // These are the marks of the sandbox level, whose boss has 60 hit points, in the order of the
    // flags.
    const int marks[] = {40, 20, 0};
    for (int i = 0; i < 3; ++i) {
        const auto at = d.panel().MilestoneList[i]->Rect().AnchoredPosition();
        EXPECT_FLOAT_EQ(at.x, DungeonPanelView::MilestonePosition(marks[i], 60).x) << i;
        EXPECT_FLOAT_EQ(at.y, -8) << i;
    }
}

TEST(DungeonPanel, AFlagLightsAtItsMarkNotAboveItAndStaysLit) {
    Panel d;
    d.LoadDungeon(kSandboxScene);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.FlagSprite(i), "dungeon_top_flag_empty") << i;
    // One point above the mark of 40 is not enough; the next step lands exactly on it and lights
    // only the first flag.
    d.runtime().SetDungeonBossHP(41);
    EXPECT_EQ(d.FlagSprite(0), "dungeon_top_flag_empty") << "above its mark";
    d.runtime().SetDungeonBossHP(40);
    EXPECT_EQ(d.FlagSprite(0), "dungeon_top_flag") << "exactly at its mark";
    EXPECT_EQ(d.FlagSprite(1), "dungeon_top_flag_empty");
    // Raising the hit points back over the mark shows that a flag is not recomputed from the
    // current value.
    d.runtime().SetDungeonBossHP(45);
    EXPECT_EQ(d.FlagSprite(0), "dungeon_top_flag") << "a lit flag stays lit";
    // The bar moves towards its value over time, so it is read after the movement has ended, at 45
    // / 60 = 0.75.
    d.harness().RunSeconds(0.2);
    EXPECT_NEAR(d.panel().BossHPProgress->FillAmount(), 45.0f / 60, 1e-5f) << "the bar follows in 0.1 s";
}

TEST(DungeonPanel, TheDamageTextShowsTheStackOfDoubleDamageOnly) {
    Panel d;
    d.LoadDungeon(kSandboxScene);
    EXPECT_EQ(d.PowerUpAlpha(), 0);
    d.rules().ApplyPowerUp(kvx::PowerUpType::DoubleDamage, 0, 1);
    // The text shows one more than the stack: a stack of 1 reads "x2", and the second power-up
    // makes it "x3".
    EXPECT_EQ(d.PowerUpText(), "Damage  x2");
    auto& background = d.panel().PowerUpBackground->GetTransform();
    EXPECT_LT(background.LocalScale().x, 1) << "it pops in";
    d.harness().RunSeconds(0.25);
    EXPECT_EQ(d.PowerUpAlpha(), 1);
    EXPECT_FLOAT_EQ(background.LocalScale().x, 1);
    d.rules().ApplyPowerUp(kvx::PowerUpType::DoubleDamage, 0, 1);
    EXPECT_EQ(d.PowerUpText(), "Damage  x3") << "the shown text follows the stack";
    d.rules().ResetPowerUp();  // a drain
    // The text fades out rather than vanishing, so its alpha is read after the fade.
    d.harness().RunSeconds(0.25);
    EXPECT_EQ(d.PowerUpAlpha(), 0);
    d.rules().ApplyPowerUp(kvx::PowerUpType::Color, 3, 1);
    d.harness().RunSeconds(0.25);
    EXPECT_EQ(d.PowerUpAlpha(), 0) << "a colour never shows it";
}

TEST(DungeonPanel, AStackLeftFromTheFightBeforeIsGoneAtInit) {
    Panel d;
    // The rules exist before the scene does, so a stack can be waiting when the panel starts; its
    // Init has to clear it.
    d.rules().ApplyPowerUp(kvx::PowerUpType::DoubleDamage, 0, 2);
    d.LoadScene(kSandboxScene);
    EXPECT_EQ(d.rules().UserPowerUp->StackCount(), 0);
    EXPECT_EQ(d.PowerUpAlpha(), 0);
}

TEST(DungeonPanel, TheStartCardStopsTheGameThenTheButtonIntroAndGoStartTheBoss) {
    Panel d;
    d.AddOverlay();
    // LoadScene stops short of the fight, at the start card, whereas LoadDungeon also takes the
    // world past the card and starts the boss.
    d.LoadScene(kSandboxScene);
    auto* blocker = d.views->GameOverlayView->UIBlocker.Get();
    // Real time is measured throughout, because the game clock stands still while the card is up.
    const double init = d.RealTime();
    d.harness().RunSeconds(0.15);
    EXPECT_EQ(d.TimeScale(), 0);
    EXPECT_TRUE(blocker->ActiveSelf()) << "while the card flies in";
    // The card accepts a start only from here on; the blocker covers the screen until then.
    ASSERT_TRUE(d.harness().RunUntil("the start card", [&] { return d.panel().IsWaitingForStart(); }));
    EXPECT_NEAR(d.RealTime() - init, 1.75, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(blocker->ActiveSelf());
    d.harness().RunSeconds(2);
    EXPECT_EQ(d.TimeScale(), 0) << "the card waits with the game stopped";
    EXPECT_FALSE(d.runtime().DungeonStarted());

    const double pressed = d.RealTime();
    d.panel().OnStartDungeonButtonClick();
    EXPECT_TRUE(blocker->ActiveSelf());
    // At 0.4 s the card is still on its way out, so the game has to remain stopped. The next wait
    // finds the end at 0.5 s.
    d.harness().RunSeconds(0.4);
    EXPECT_EQ(d.TimeScale(), 0) << "the card is still leaving";
    ASSERT_TRUE(d.harness().RunUntil("the card gone", [&] { return d.TimeScale() == 1; }));
    EXPECT_NEAR(d.RealTime() - pressed, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(d.panel().StartDungeonContainer->ActiveSelf());
    ASSERT_TRUE(d.harness().RunUntil("\"GO\"", [&] { return d.panel().MiddleText->GetGameObject().ActiveSelf(); }));
    EXPECT_EQ(d.panel().MiddleText->GetText(), "GO");
    EXPECT_FALSE(d.runtime().DungeonStarted());
    ASSERT_TRUE(d.harness().RunUntil("the start", [&] { return d.Logged("dungeon go:") > 0; }));
    // This counts from the same press as the 0.5 s above, so "GO" and what surrounds it take about
    // 1.4 s. The longer chain is allowed two frames of rounding instead of one.
    EXPECT_NEAR(d.RealTime() - pressed, 1.9, 2.0 / 60 + 1e-6);
    EXPECT_TRUE(d.runtime().DungeonStarted());
    EXPECT_FALSE(blocker->ActiveSelf());
    EXPECT_FALSE(d.panel().MiddleText->GetGameObject().ActiveSelf());
    EXPECT_TRUE(d.harness().LogContains("dungeon start: map 1 level 1 hp 60 duration 60"));
    // The panel remembers that it was pressed, so a late second click cannot start the boss again.
    d.panel().OnStartDungeonButtonClick();
    EXPECT_EQ(d.Logged("dungeon go:"), 1) << "the button acts once";
}

TEST(DungeonPanel, QuitAndNoGoesOnWhereTheCountdownStoppedYesClosesWithoutAResult) {
    Panel d;
    d.AddQuestion();
    d.LoadDungeon(kSandboxScene);
    // Two calls bring the countdown from 60 to 58, a value that can be told apart from a restart.
    d.CountSeconds(2);
    const int left = d.runtime().DungeonRemainTime();
    ASSERT_EQ(left, 58);
    d.panel().OnCloseButtonClick();
    EXPECT_EQ(d.Sounds("play SFX_panel_open 1"), 1);
    EXPECT_EQ(d.TimeScale(), 0);
    d.harness().RunSeconds(1);
    // Three more seconds are counted while the question is open, and none of them may be taken
    // from the fight.
    d.CountSeconds(3);
    EXPECT_EQ(d.runtime().DungeonRemainTime(), left) << "held while the question is up";
    d.views->AlertYesNoPanelView->OnNoButtonClick();
    EXPECT_EQ(d.TimeScale(), 1);
    d.CountSeconds(1);
    EXPECT_EQ(d.runtime().DungeonRemainTime(), left - 1) << "it goes on from where it stopped";

    d.panel().OnCloseButtonClick();
    d.views->AlertYesNoPanelView->OnYesButtonClick();
    // Closing unloads the scene over the following frames, so it is looked up only after a few of
    // them.
    d.harness().RunFrames(3);
    EXPECT_FALSE(d.Loaded()) << "the dungeon closed";
    EXPECT_EQ(d.Logged("dungeon result:"), 0);
    EXPECT_EQ(d.rules().GetUserMap(1)->DungeonEntryCount(), 1) << "the entry stays counted";
}

TEST(DungeonPanel, AnArrowRaisesItsFlipperWithOneFlipWhileHeldAndNotWhileTheBlockerIsUp) {
    Panel d;
    d.AddOverlay();
    d.LoadDungeon(kSandboxScene);
    auto& c = d.controller();
    // Input is ignored while the blocker is up, even though the fight has started and the key is
    // down.
    d.views->GameOverlayView->ShowUIBlocker();
    d.harness().KeyDown(engine::Key::Left);
    d.harness().RunFrames(2);
    EXPECT_FALSE(c.IsLeftUp()) << "the blocker is up";
    // The key is let go before the blocker goes, so no press is left over and the sound count
    // starts from 0.
    d.harness().KeyUp(engine::Key::Left);
    d.views->GameOverlayView->HideUIBlocker();
    d.harness().RunFrames(2);
    EXPECT_EQ(d.Sounds("play SFX_flip 1"), 0);

    d.harness().KeyDown(engine::Key::Left);
    // Half a second spans many frames with the key down; one sound shows that only the press
    // itself triggers it.
    d.harness().RunSeconds(0.5);
    EXPECT_TRUE(c.IsLeftUp()) << "held";
    EXPECT_FALSE(c.IsRightUp());
    EXPECT_EQ(d.Sounds("play SFX_flip 1"), 1);
    d.harness().KeyUp(engine::Key::Left);
    d.harness().RunFrames(2);
    EXPECT_FALSE(c.IsLeftUp());
    // The buttons: press and release.
    d.panel().RightFlipperUp();
    EXPECT_TRUE(c.IsRightUp());
    // The button methods are named after the flipper's movement: pressing calls RightFlipperUp and
    // letting go calls RightFlipperDown. The total of 2 is one sound from the arrow and one from
    // this button.
    d.panel().RightFlipperDown();
    EXPECT_FALSE(c.IsRightUp());
    EXPECT_EQ(d.Sounds("play SFX_flip 1"), 2);
}

TEST(DungeonPanel, TheEntryIsCountedAndSentWithTheMapAsTwoDigitsUntilTheThousandth) {
    Panel d;
    d.LoadScene(kSandboxScene);
    EXPECT_EQ(d.rules().GetUserMap(1)->DungeonEntryCount(), 1);
    // The map is padded to two digits and the last number is the level, which is not padded. The
    // shoot count is sent as 0 because the fight has not begun.
    EXPECT_TRUE(d.harness().LogContains("track stats: dungeon_shoot_count_01_1 0"));
    EXPECT_TRUE(d.harness().LogContains("track stats: dungeon_entry_count_01_1 1"));

    Panel many;
    // Starting from 999 makes this load the thousandth entry. It is still counted, but no dungeon
    // statistic is sent any more.
    many.rules().GetUserMap(1)->SetDungeonEntryCount(999);
    many.LoadScene(kSandboxScene);
    EXPECT_EQ(many.rules().GetUserMap(1)->DungeonEntryCount(), 1000);
    EXPECT_EQ(many.Logged("track stats: dungeon_"), 0);
}

// A level that cannot be fought is refused, named and closed; nothing is counted or sent.
TEST(DungeonPanel, ALevelWithoutItsRowHitPointsOrTimeClosesTheDungeon) {
    // Each level lacks exactly one thing a fight needs, so each refusal has its own reason in the
    // log.
    const struct {
        int level;
        const char* why;
    } cases[] = {{3, "it has no dungeon row"}, {4, "its boss has 0 hit points"}, {5, "it lasts 0 s"}};
    for (const auto& c : cases) {
        Panel d;
        d.SetDungeonLevel(c.level);
        d.LoadDungeon(kSandboxScene);
        d.harness().RunFrames(3);
        EXPECT_TRUE(d.harness().LogContains("DungeonPanelView.Init(1, -1)")) << c.level;
        EXPECT_TRUE(d.harness().Log().Has(
            engine::LogLevel::Error, "DungeonPanelView: the dungeon of map 1 at dungeon level " +
                                         std::to_string(c.level) + " cannot start: " + c.why + "; it closes"))
            << c.level;
        EXPECT_FALSE(d.Loaded()) << c.level;
        // The level is checked before the entry is counted, so a refused dungeon leaves the
        // player's count untouched.
        EXPECT_EQ(d.rules().GetUserMap(1)->DungeonEntryCount(), 0) << c.level;
        // Counts cannot be negative, so a sum of 0 means that none of the three kinds of line was
        // logged.
        EXPECT_EQ(d.Logged("track stats:") + d.Logged("dungeon result:") + d.Logged("dungeon start:"), 0) << c.level;
        EXPECT_FALSE(d.runtime().DungeonStarted()) << c.level;
    }
}

}  // namespace
}  // namespace dungeontest
