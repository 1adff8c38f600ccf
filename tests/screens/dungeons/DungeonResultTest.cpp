// The end of a fight on "Dungeon_1" (level 1: 60 hit points, marks 40, 20, 0, chests 11 to 13, the bonus
// sequence 1 of the chests 0, 1, 0): the crown rule, one result per fight, the card's times and veil, the
// forced results, and the card's button (once per result, and without a chest row).
#include "screens/dungeons/DungeonWorld.h"

#include "engine/ui/Graphic.h"
#include "ui/overlay/GameOverlayView.h"

namespace dungeontest {
namespace {

using kvx::DungeonPanelView;
using Trigger = DungeonPanelView::ResultTrigger;

struct Result : DungeonWorld {
    DungeonPanelView& panel() { return *views->DungeonPanelView; }
    double RealTime() { return harness().GetClock().UnscaledTime(); }
    bool Loaded() { return platform().GetScenes().GetSceneByName("Dungeon_1").IsLoaded(); }
    // ActiveInHierarchy also needs the button's parents to be active, so a button enabled inside a
    // hidden card does not count as shown.
    bool ButtonShown() { return panel().FinishDungeonButton->GetGameObject().ActiveInHierarchy(); }
    // Real seconds from now until the card's button shows.
    double UntilButton() {
        // The card plays with the game stopped, so only real time can measure it. If the button
        // never shows, the expectation fails but the elapsed time is still returned.
        const double from = RealTime();
        EXPECT_TRUE(harness().RunUntil("the result's button", [&] { return ButtonShown(); }));
        return RealTime() - from;
    }
    // No record exists until the sequence is first used, and that reads as position 1, its start.
    int SequenceAt() { return rules().GetUserChestSequence(1) ? rules().GetUserChestSequence(1)->CurrentIndex() : 1; }
};

TEST(DungeonResult, TheCrownsAndChestOfATriggerAndTheHitPointsLeft) {
    kvx::DungeonConfig level;
    level.Reward1HP = 40;
    level.Reward2HP = 20;
    level.Reward3HP = 0;
    level.Reward1ChestId = 11;
    level.Reward2ChestId = 12;
    level.Reward3ChestId = 13;
    // Time up gives at most two crowns, even with 0 hit points left; only a defeat or a forced
    // result gives three. The marks are inclusive: 20 left gives 2 crowns, 21 gives 1, 40 gives 1
    // and 41 gives 0. A forced count ignores the hit points, and one outside 0 to 3 gives -1,
    // meaning no result.
    const struct {
        Trigger trigger;
        int hp, forced, crowns, chest;
    } cases[] = {
        {Trigger::BossDefeated, 0, -1, 3, 13}, {Trigger::TimeUp, 0, -1, 2, 12},  {Trigger::TimeUp, 20, -1, 2, 12},
        {Trigger::TimeUp, 21, -1, 1, 11},      {Trigger::TimeUp, 40, -1, 1, 11}, {Trigger::TimeUp, 41, -1, 0, 0},
        {Trigger::Forced, 60, 0, 0, 0},        {Trigger::Forced, 60, 3, 3, 13},  {Trigger::Forced, 60, 7, -1, 0},
        {Trigger::Forced, 60, -1, -1, 0},
    };
    for (const auto& c : cases) {
        const int crowns = DungeonPanelView::ResultCrowns(c.trigger, c.hp, level, c.forced);
        EXPECT_EQ(crowns, c.crowns) << static_cast<int>(c.trigger) << " at " << c.hp << " forced " << c.forced;
        // The chest is derived from the crowns just computed, so both 0 and -1 crowns have to lead
        // to chest 0, no chest.
        EXPECT_EQ(DungeonPanelView::ResultChestId(crowns, level), c.chest) << crowns;
    }
}

TEST(DungeonResult, TheBossDefeatedGivesThreeCrownsUnderAWhiteVeilAndOnlyOneResult) {
    Result d;
    // The quests have to be set up before the fight ends, since the result adds experience to the
    // one read below.
    d.rules().InitUserQuest();
    d.LoadDungeon();
    const double at = d.RealTime();
    // The result is decided and logged inside this call; no frame is run before the log is read.
    // The time is still 60 because no second has been counted.
    d.runtime().SetDungeonBossHP(0);
    EXPECT_TRUE(d.harness().LogContains("dungeon result: map 1 level 1 crowns 3 hp 0 time 60 chest 13 gems 10 food 20 cards 0"));
    ASSERT_NE(d.panel().EarnChestInfo(), nullptr);
    EXPECT_EQ(d.rules().UserData()->UserFood(), 20) << "granted at once";
    // Running out of time would normally end the fight too, but the result already stands, so it
    // changes nothing.
    d.runtime().SetDungeonRemainTime(0);
    EXPECT_EQ(d.Logged("dungeon result:"), 1) << "one result per fight";
    // A three-crown result gives 5 and any lower one 7, so a sum of 12 would mean that both quests
    // were served.
    EXPECT_EQ(d.rules().TypeBQuest->PendingExp(), 5) << "\"Dungeon3Star\" only";
    // The two runs end at 1.4 s and 1.6 s, one on each side of the moment the game stops.
    d.harness().RunSeconds(1.4);
    EXPECT_EQ(d.harness().GetClock().TimeScale(), 1) << "the boss's defeat plays for 1.5 s";
    d.harness().RunSeconds(0.2);
    EXPECT_EQ(d.harness().GetClock().TimeScale(), 0);
    d.UntilButton();
    // The time is taken from the defeat itself, so it includes the 1.5 s during which the game
    // still runs.
    EXPECT_NEAR(d.RealTime() - at, 5.45, 2.0 / 60 + 1e-6);
    const auto veil = d.panel().DungeonBlock->GetColor();
    EXPECT_EQ(veil.r, 1);
    EXPECT_EQ(veil.g, 1);
    EXPECT_FALSE(d.panel().MiddleText->GetGameObject().ActiveSelf()) << "no \"TIMES UP\"";
    EXPECT_EQ(d.panel().FinishDungeonButtonText->GetText(), "Collect");
    EXPECT_TRUE(d.panel().FinishChestAnimator->GetGameObject().ActiveSelf());
    EXPECT_EQ(d.panel().FinishCrownAnimator->CurrentAnimation, "ThreeCrown");
    EXPECT_TRUE(d.harness().LogContains("track stats: dungeon_star_01_1 3"));
}

TEST(DungeonResult, TheTimeUpGivesTheCrownsOfTheMarksAfterTimesUpOnABlackVeil) {
    // The hit points lie on the two marks and just above the higher one. Without a chest the
    // button comes 1.5 s sooner, 4.45 s instead of 5.95 s.
    const struct {
        int hp, crowns;
        double button;
        const char* chest;
    } cases[] = {{20, 2, 5.95, "12"}, {40, 1, 5.95, "11"}, {41, 0, 4.45, "none"}};
    for (const auto& c : cases) {
        Result d;
        d.rules().InitUserQuest();
        d.LoadDungeon();
        // Lowering the hit points to a mark does not end the fight; the result comes only with the
        // remaining time reaching 0 on the next line.
        d.runtime().SetDungeonBossHP(c.hp);
        d.runtime().SetDungeonRemainTime(0);
        EXPECT_TRUE(d.harness().LogContains(fmt::format("dungeon result: map 1 level 1 crowns {} hp {} time 0 chest {}",
                                                        c.crowns, c.hp, c.chest)))
            << c.hp;
        // Unlike after a defeat, the game stops at once, since there is no boss's end to play.
        EXPECT_EQ(d.harness().GetClock().TimeScale(), 0) << c.hp;
        EXPECT_EQ(d.rules().TypeBQuest->PendingExp(), 7) << "\"DungeonNon3Star\" only";
        EXPECT_EQ(d.panel().MiddleText->GetText(), "TIMES UP") << c.hp;
        EXPECT_EQ(d.panel().DungeonBlock->GetColor().r, 0) << c.hp;
        EXPECT_NEAR(d.UntilButton(), c.button, 2.0 / 60 + 1e-6) << c.hp;
        EXPECT_EQ(d.panel().FinishDungeonButtonText->GetText(), c.crowns ? "Collect" : "Done") << c.hp;
        EXPECT_EQ(d.panel().FinishChestAnimator->GetGameObject().ActiveSelf(), c.crowns > 0) << c.hp;
        // The crowns index this array directly. It needs no fourth name because time up never
        // gives three crowns.
        const char* names[] = {"NoCrown", "OneCrown", "TwoCrown"};
        EXPECT_EQ(d.panel().FinishCrownAnimator->CurrentAnimation, names[c.crowns]) << c.hp;
        EXPECT_EQ(d.Logged("track stats: dungeon_star_01_1 " + std::to_string(c.crowns)), 1) << c.hp;
    }
}

TEST(DungeonResult, AForcedResultComesAFrameAfterInitAndAnyOtherCountStartsNothing) {
    for (int crowns = 0; crowns <= 3; ++crowns) {
        Result d;
        d.views->ForcedResultCrown = crowns;
        d.LoadScene();
        // The result waits for the next frame, so Init can finish before the card is built.
        EXPECT_EQ(d.Logged("dungeon result:"), 0) << "not inside Init";
        d.harness().RunFrames(1);
        // The space after the crowns is part of the text searched for, so the number has to end
        // there.
        EXPECT_EQ(d.Logged(fmt::format("dungeon result: map 1 level 1 crowns {} ", crowns)), 1) << crowns;
        EXPECT_FALSE(d.panel().StartDungeonContainer->ActiveSelf()) << crowns;
    }
    Result d;
    // A count out of range still suppresses the card's intro, so the card is visible without ever
    // waiting for a start.
    d.views->ForcedResultCrown = 7;
    d.LoadScene();
    d.harness().RunSeconds(3);
    EXPECT_EQ(d.Logged("dungeon result:"), 0);
    EXPECT_TRUE(d.panel().StartDungeonContainer->ActiveSelf());
    EXPECT_FALSE(d.panel().IsWaitingForStart()) << "no intro either";
    // The button works without that wait, which is how the fight is begun by hand in this state.
    d.panel().OnStartDungeonButtonClick();
    ASSERT_TRUE(d.harness().RunUntil("\"GO\"", [&] { return d.Logged("dungeon go:") > 0; }));
    EXPECT_TRUE(d.runtime().DungeonStarted()) << "the normal start still works";
}

// Without a chest (0 crowns) the button goes to the bonus step; it acts once however often it is pressed.
TEST(DungeonResult, TheButtonActsOncePerResult) {
    Result d;
    d.views->ForcedResultCrown = 0;
    d.LoadScene();
    d.harness().RunFrames(1);
    d.UntilButton();
    // The presses come in the same call, with no frame between them, so the guard has to be set by
    // the first press itself and not by a later update.
    for (int press = 0; press < 3; ++press) d.panel().OnFinishDungeonButtonClick();
    EXPECT_EQ(d.Logged("dungeon bonus chest:"), 1);
    EXPECT_TRUE(d.harness().LogContains("dungeon bonus chest: none")) << "the sequence's first holds no chest";
    // An empty place in the sequence is used up like any other: the position goes from 1 to 2
    // although no chest was given.
    EXPECT_EQ(d.SequenceAt(), 2) << "the sequence moved once";
    d.harness().RunFrames(3);
    EXPECT_FALSE(d.Loaded());
}

// A reward chest without its row: a warning, the crowns stand, no chest on the card, "Done".
TEST(DungeonResult, AChestWithoutItsRowLeavesTheCrownsAndAButtonThatReadsDone) {
    Result d;
    d.SetDungeonLevel(2);  // its third chest, 99, has no row; no bonus sequence
    d.views->ForcedResultCrown = 3;
    d.LoadScene();
    d.harness().RunFrames(1);
    EXPECT_TRUE(d.harness().Log().Has(engine::LogLevel::Warning,
                                      "dungeon result: chest 99 of map 1 level 2 has no chest row; the card shows no chest"));
    EXPECT_TRUE(d.harness().LogContains("dungeon result: map 1 level 2 crowns 3 hp 80 time 75 chest none"));
    // Crowns without a chest have their own, shorter course: the card leaves out the chest and its
    // button reads "Done", as it does with 0 crowns.
    EXPECT_NEAR(d.UntilButton(), 3.95, 2.0 / 60 + 1e-6) << "no chest step";
    EXPECT_EQ(d.panel().FinishCrownAnimator->CurrentAnimation, "ThreeCrown");
    EXPECT_EQ(d.panel().FinishDungeonButtonText->GetText(), "Done");
    EXPECT_FALSE(d.panel().FinishChestAnimator->GetGameObject().ActiveSelf());
    // The second press has to be ignored here too, where no bonus sequence slows the way to the
    // map.
    d.panel().OnFinishDungeonButtonClick();
    d.panel().OnFinishDungeonButtonClick();
    EXPECT_EQ(d.Logged("dungeon bonus chest: none"), 1) << "sequence 0: straight to the map";
    d.harness().RunFrames(3);
    EXPECT_FALSE(d.Loaded());
}

// The bonus step: the sequence's chest without the pet's overlay; where the sequence holds none, the pet's
// chest after its overlay (2.2 s); a level without a sequence tries neither.
TEST(DungeonResult, ASequenceBonusComesAtOnceAPetBonusAfterItsOverlayAndNoSequenceTriesNeither) {
    // The sequence holds the chests 0, 1, 0. With none taken its first place is empty, so the pet
    // may step in. With one taken the second place holds chest 1, which wins even though the pet
    // is there. Level 2 has no sequence, so its pet is not asked. The pet's overlay adds 2.2 s to
    // the usual 0.2 s, and -1 means that no panel follows.
    const struct {
        int level, taken;  // the sequence positions taken before
        bool pet;
        const char* bonus;
        double after;  // real seconds from the bonus line to the bonus chest's panel
    } cases[] = {{1, 0, true, "dungeon bonus chest: 1 from pet", 0.2 + 2.2},
                 {1, 0, false, "dungeon bonus chest: none", -1},
                 {1, 1, true, "dungeon bonus chest: 1 from sequence", 0.2},
                 {2, 0, true, "dungeon bonus chest: none", -1}};
    for (const auto& c : cases) {
        Result d;
        auto& overlay = engine::GameObject::Create("GameOverlay").AddComponent<kvx::GameOverlayView>();
        d.views->GameOverlayView = &overlay;
        if (c.pet) {
            d.rules().InitUserPet();
            // This is the pet whose skill gives the bonus chest; it is raised to level 1 and
            // handed back to the rules before the dungeon loads.
            auto pet = d.rules().GetUserPetByActiveSkillId(102);
            ASSERT_NE(pet, nullptr);
            pet->SetLevel(1);
            d.rules().UpdatePetLevel(pet);
        }
        d.SetDungeonLevel(c.level);
        // Each call takes one place of sequence 1, so the fight begins further along it.
        for (int i = 0; i < c.taken; ++i) d.rules().CheckEarnChestSequence(1);
        d.views->ForcedResultCrown = 1;
        d.LoadScene();
        d.harness().RunFrames(1);
        d.UntilButton();
        d.panel().OnFinishDungeonButtonClick();
        ASSERT_TRUE(d.harness().RunUntil("the bonus step", [&] { return d.Logged("dungeon bonus chest:") > 0; }))
            << c.bonus;
        EXPECT_TRUE(d.harness().LogContains(c.bonus)) << c.bonus;
        // Without a bonus chest no panel is ever asked for, and waiting for one would fail.
        if (c.after < 0) continue;
        const double from = d.RealTime();
        // This world has no bonus chest panel, so the line naming its absence marks the moment it
        // would have opened, and the delay can be measured without it.
        ASSERT_TRUE(d.harness().RunUntil("the bonus panel", [&] {
            return d.Logged("DungeonPanelView: no bonus chest panel to show the bonus chest in") > 0;
        })) << c.bonus;
        EXPECT_NEAR(d.RealTime() - from, c.after, 2.0 / 60 + 1e-6) << c.bonus;
    }
}

}  // namespace
}  // namespace dungeontest
