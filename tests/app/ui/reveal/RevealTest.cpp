// The reward reveals on the game's own main scene: the reward panel's timing, cells and stars, the chain
// through the chest panel to the pet reveal and its end, the quest reward panel and the pet reveal.
#include "screens/collections/cards/CardSetPanelView.h"
#include "data/entities/UserData.h"
#include "data/entities/UserPet.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ObjectPool.h"
#include "framework/Converters.h"
#include "rules/UserService.h"
#include "support/GameWorld.h"
#include "ui/effects/EarnStarView.h"
#include "ui/fit/TextColor.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/reveal/EarnPetPanelView.h"
#include "ui/reveal/EarnQuestRewardPanelView.h"
#include "ui/reveal/EarnRewardElementView.h"
#include "ui/reveal/EarnRewardPanelView.h"
#include "ui/reveal/RewardBackgroundView.h"
#include "screens/collections/chests/EarnChestPanelView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::GameWorld;
using RewardList = kvx::EarnRewardPanelView::RewardList;

// The length of one frame, used below as the tolerance for times that are sampled once per frame.
constexpr double kFrame = 1.0 / 60;

// Returns a shared pointer because that is what a RewardList holds; a test can then compare a
// cell's reward with the very object it passed in. The quest reward below is made by value.
std::shared_ptr<kvx::Reward> MakeReward(const std::string& type, int referenceId, float amount, bool isNew = false) {
    auto reward = std::make_shared<kvx::Reward>();
    reward->RewardType = type;
    reward->RewardReferenceId = referenceId;
    reward->RewardAmount = amount;
    reward->IsNew = isNew;
    return reward;
}

kvx::QuestReward MakeQuestReward(const std::string& type, int referenceId, int amount) {
    kvx::QuestReward reward;
    reward.RewardType = type;
    reward.RewardReferenceId = referenceId;
    reward.RewardAmount = amount;
    return reward;
}

// The game on the main scene, over the map (a returning player) or over the intro, with every tutorial
// finished; a stopwatch of real time and a counting callback.
struct RevealWorld {
    explicit RevealWorld(bool onTheMap = true) : game(onTheMap) {
        // The one flag picks both the player and the scene, so the tests without a map run as a
        // new player on the intro.
        started = game.StartAndSettle(onTheMap ? "Map" : "Intro", true);
        if (started) rules = views().UserService();
    }

    kvx::ViewManager& views() { return game.Views(); }
    kvx::EarnRewardPanelView& panel() { return *views().EarnRewardPanelView; }
    kvx::EarnPetPanelView& petPanel() { return *views().EarnPetPanelView; }
    kvx::EarnChestPanelView& chestPanel() { return *views().EarnChestPanelView; }
    bool Shown(const engine::GameObject& object) const { return object.ActiveSelf(); }
    bool BackdropShown() { return views().RewardBackgroundView->IsShowing(); }
    bool ConfirmShown() { return panel().ConfirmButton->GetGameObject().ActiveSelf(); }
    bool PetConfirmShown() { return petPanel().ConfirmButton->GetGameObject().ActiveSelf(); }
    // Waits for the chest panel's confirm button (shown once its tiles have turned) and presses it.
    void ConfirmChest() {
        // An ASSERT in a helper leaves just the helper. If the button does not come, the failure
        // is recorded and the press skipped, but the calling test goes on.
        ASSERT_TRUE(game.harness.RunUntil("the chest panel's confirm button",
                                          [&] { return chestPanel().ConfirmButton->GetGameObject().ActiveSelf(); }));
        chestPanel().OnConfirmButtonClick();
    }

    // Unscaled time, because most of these reveals set the time scale to 0 and a scaled stopwatch
    // would then stand still.
    double Now() { return game.harness.GetClock().UnscaledTime(); }
    void Mark() { start = Now(); }
    // Runs frames until `t` seconds of real time have passed since the mark.
    void RunTo(double t) {
        while (Now() - start < t - 1e-9) game.harness.RunFrames(1);
    }
    // The time after the mark at which `shown` first holds, checked once per frame up to `limit` seconds.
    std::optional<double> When(const std::function<bool()>& shown, double limit = 6) {
        // The limit counts from the mark and not from this call. The condition is tested before a
        // frame is run, so one that already holds returns the current time; consecutive calls must
        // therefore ask for events in the order they happen.
        while (Now() - start < limit) {
            if (shown()) return Now() - start;
            game.harness.RunFrames(1);
        }
        return std::nullopt;
    }

    std::function<void()> Callback() {
        // Captures this world, which must outlive a panel that still holds the callback. Besides
        // counting, it notes whether the reward panel was still open, which cannot be told
        // afterwards.
        return [this] {
            ++calls;
            panelShownAtCallback = panel().IsShowing();
        };
    }
    // The end of a chain that stopped game time: the callback run once, the backdrop gone, time running.
    ::testing::AssertionResult EndedOnce() {
        // The checks run in a fixed order and the first that fails gives the message, so a
        // callback that ran twice is reported before a backdrop that stayed up.
        if (calls != 1) return ::testing::AssertionFailure() << "the callback ran " << calls << " times";
        if (BackdropShown()) return ::testing::AssertionFailure() << "the backdrop is still up";
        if (game.TimeScale() != 1.0f) return ::testing::AssertionFailure() << "the time scale is " << game.TimeScale();
        return ::testing::AssertionSuccess();
    }
    bool Logged(std::string_view part) { return game.harness.LogContains(part); }
    std::size_t Count(std::string_view part) {
        std::size_t n = 0;
        // Adds one for a line that contains the text, so a line holding it twice still counts
        // once.
        for (const auto& line : game.harness.Log().Lines()) n += line.text.find(part) != std::string::npos;
        return n;
    }
    // The stars flying under the overlay's effect parent.
    std::vector<kvx::EarnStarView*> Stars() {
        std::vector<kvx::EarnStarView*> stars;
        // Looks at the direct children and skips inactive ones, so a star that has been switched
        // off is not taken for one in flight.
        for (const auto& child : views().GameOverlayView->EffectParent->GetGameObject().Children())
            if (auto* star = child->GetComponent<kvx::EarnStarView>(); star && child->ActiveSelf()) stars.push_back(star);
        return stars;
    }

    GameWorld game;
    bool started = false;
    std::shared_ptr<kvx::UserService> rules;
    double start = 0;
    int calls = 0;
    bool panelShownAtCallback = false;
};

// Within one frame of `seconds`.
::testing::AssertionResult Near(std::optional<double> at, double seconds) {
    if (!at) return ::testing::AssertionFailure() << "never (expected " << seconds << " s)";
    // When() looks once per frame, so an event can be seen up to one frame away from its exact
    // time. The 1e-6 absorbs the rounding of the added frame times.
    if (std::abs(*at - seconds) <= kFrame + 1e-6) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << *at << " s, expected " << seconds << " s";
}

TEST(RewardReveal, AnEmptyListUnrollsTheBannerAndShowsTheConfirmButton195SecondsAfterInitWhileTimeStandsStill) {
    RevealWorld w;
    ASSERT_TRUE(w.started);
    // Marked before Init, so the times below count from the call itself.
    w.Mark();
    w.panel().Init(RewardList{}, true, w.Callback());
    EXPECT_EQ(w.game.TimeScale(), 0.0f);
    EXPECT_TRUE(w.BackdropShown());
    EXPECT_TRUE(w.views().GameOverlayView->UIBlocker->ActiveSelf()) << "the reveal cannot be touched";
    EXPECT_TRUE(Near(w.When([&] { return w.ConfirmShown(); }), 1.95));
    EXPECT_EQ(w.game.TimeScale(), 0.0f);
    EXPECT_TRUE(w.panel().BannerText->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(w.panel().BannerRect->SizeDelta().x, 400);
    EXPECT_FLOAT_EQ(w.views().RewardBackgroundView->Blocker->Alpha(), 0.95f);
    // The blocker that was up since Init must be gone once the confirm button shows, or it would
    // take the press.
    EXPECT_FALSE(w.views().GameOverlayView->UIBlocker->ActiveSelf());

    // The chain ends at once: the callback before the panel's own close, the backdrop gone, time back.
    w.panel().OnConfirmButtonClick();
    EXPECT_EQ(w.calls, 1);
    EXPECT_TRUE(w.panelShownAtCallback);
    EXPECT_FALSE(w.panel().IsShowing());
    EXPECT_FALSE(w.BackdropShown());
    EXPECT_EQ(w.game.TimeScale(), 1.0f);
    EXPECT_EQ(w.game.Sounds("play SFX_button_general 1"), 1);
}

TEST(RewardReveal, ThreeRewardsTakeTheThirdLayoutAndAppearAFifteenthApartWithTheirLooks) {
    RevealWorld w;
    ASSERT_TRUE(w.started);
    const RewardList rewards{MakeReward("Energy", 0, 1), MakeReward("TimesFive", 0, 3600), MakeReward("Chest", 2, 1)};
    w.Mark();
    w.panel().Init(rewards, false, nullptr);
    const auto& cells = w.panel().Elements();
    // The panel has five cells whatever the length of the list; the unused ones stay inactive, as
    // the check of cell 3 shows.
    ASSERT_EQ(cells.size(), 5u);
    for (std::size_t i = 0; i < 3; ++i) {
        auto& cell = *cells[i];
        // The cells are due at 1.3, 1.45 and 1.6 s. They are asked for in that order because the
        // three waits share one mark.
        EXPECT_TRUE(Near(w.When([&] { return cell.GetGameObject().ActiveSelf(); }), 1.3 + 0.15 * static_cast<double>(i)))
            << "cell " << i;
        // The layout is picked by the number of rewards less one: three rewards use index 2, and
        // reward i goes to spot i of that layout.
        EXPECT_EQ(cell.GetTransform().Parent(), w.panel().RewardSpotList[2].SpotList[i].Get()) << "cell " << i;
        EXPECT_EQ(cell.Reward(), rewards[i]);
    }
    w.RunTo(2.5);
    EXPECT_FALSE(cells[3]->GetGameObject().ActiveSelf());

    // The video's energy: its text and colour from UpdateRewardText, no timer.
    const auto& energy = *cells[0];
    EXPECT_EQ(energy.RewardAmountText->GetText(), "1");
    EXPECT_EQ(energy.RewardAmountText->GetColor(), kvx::TextColor::Energy);
    EXPECT_FALSE(energy.RewardTimerText->GetGameObject().ActiveSelf());
    EXPECT_EQ(energy.RewardIcon->GetSprite()->name, "reward_energy");
    EXPECT_FLOAT_EQ(energy.TopContainer->Alpha(), 1);
    // A launch-energy reward shows its duration and no amount.
    const auto& timed = *cells[1];
    EXPECT_FALSE(timed.RewardAmountText->GetGameObject().ActiveSelf());
    EXPECT_TRUE(timed.RewardTimerText->GetGameObject().ActiveSelf());
    // The expected text comes from the same converter the game uses, so this checks which duration
    // is shown and not how it is written.
    EXPECT_EQ(timed.RewardTimerText->GetText(), kvx::Converters::UnitTimerText(3600, false, 2));
    // A chest shows its own icon and no text.
    const auto& chest = *cells[2];
    EXPECT_EQ(chest.RewardIcon->GetSprite()->name, "chest_2");
    EXPECT_FALSE(chest.RewardAmountText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(chest.RewardTimerText->GetGameObject().ActiveSelf());
    EXPECT_TRUE(w.Stars().empty()) << "only new cards send stars";
}

TEST(RewardReveal, ACardShowsItsPictureFrameAndStarsAndANewOneSendsOneStarPerRarityPoint) {
    struct Case {
        int cardId;
        bool isNew;
        int rarity;
        const char* frame;
        float spacing;
    };
    // Card 1106 is taken both as new and as known, so the two runs differ just in the badge and
    // the flying stars. Card 1109 has five stars, which need another frame and a tighter spacing
    // of -16.
    for (const Case c : {Case{1106, true, 3, "card_frame_big", -6}, Case{1106, false, 3, "card_frame_big", -6},
                         Case{1109, true, 5, "card_frame_big_2", -16}}) {
        RevealWorld w;
        ASSERT_TRUE(w.started);
        w.Mark();
        w.panel().Init(RewardList{MakeReward("Card", c.cardId, 1, c.isNew)});
        auto& cell = *w.panel().Elements()[0];
        // Just past 1.3 s, when the first cell appears.
        w.RunTo(1.31);
        EXPECT_EQ(cell.CardIcon->GetSprite()->name, "card_" + std::to_string(c.cardId));
        EXPECT_EQ(cell.CardFrame->GetSprite()->name, c.frame);
        EXPECT_FLOAT_EQ(cell.CardStarGrid->Spacing(), c.spacing);
        int stars = 0;
        // Adds up booleans: an active star counts as 1, so the sum is the number of stars shown.
        for (const auto& star : cell.CardStarList) stars += star->ActiveSelf();
        EXPECT_EQ(stars, c.rarity);
        EXPECT_EQ(cell.CardNewContainer->ActiveSelf(), c.isNew);
        EXPECT_FALSE(cell.RewardContainer->ActiveSelf());

        // Step 5 starts 1.3 + 0.15 + 0.15 s after Init: star k shows 0.15 + 0.2 k later.
        w.RunTo(1.6);
        const auto flying = w.Stars();
        if (!c.isNew) {
            EXPECT_TRUE(flying.empty()) << c.cardId;
            continue;
        }
        ASSERT_EQ(flying.size(), static_cast<std::size_t>(c.rarity)) << c.cardId;
        // The timing of single stars is followed for the three-star card alone; the five-star case
        // ends with the count.
        if (c.rarity != 3) continue;
        // Moves the mark to the moment the stars are sent, so they are due at 0.15, 0.35 and 0.55
        // s. The RunTo(3.5) further down counts from here too, which is 5.1 s after Init.
        w.start += 1.6;
        for (int k = 0; k < 3; ++k) {
            auto* star = flying[k];
            EXPECT_TRUE(Near(w.When([star] { return star->TransitionAnimator->GetGameObject().ActiveSelf(); }),
                             0.15 + 0.2 * k))
                << "star " << k;
        }
        // The stars go back to the UI pool when they have reached the star counter.
        w.RunTo(3.5);
        EXPECT_TRUE(w.Stars().empty());
        // The three instances still exist in the pool after their flight, so they were handed back
        // and not destroyed.
        EXPECT_EQ(w.views().ActiveUIPoolManager->Pool()->InstanceCount("EarnStarView"), 3);
    }
}

TEST(RewardReveal, WithoutPauseGameTheTimeScaleIsLeftAsItWas) {
    RevealWorld w;
    ASSERT_TRUE(w.started);
    // A scale of 0.5 is neither the stopped nor the normal one, so both a stop at the start and a
    // reset to 1 at the close would be noticed.
    w.game.harness.GetClock().SetTimeScale(0.5f);
    w.panel().Init("Energy", 1, 0, false, w.Callback());
    EXPECT_EQ(w.game.TimeScale(), 0.5f);
    w.game.harness.RunSeconds(2);
    w.panel().OnConfirmButtonClick();
    EXPECT_EQ(w.calls, 1);
    EXPECT_EQ(w.game.TimeScale(), 0.5f);
}

TEST(RewardReveal, SixRewardsShowFiveCellsAndTheCloseStillOpensTheSixthWhenItIsAChest) {
    RevealWorld w;
    ASSERT_TRUE(w.started);
    RewardList rewards;
    // Five coin rewards of 100 to 500 fill the cells, which leaves the chest as the one reward
    // that is not drawn.
    for (int i = 0; i < 5; ++i) rewards.push_back(MakeReward("Coin", 0, 100.0f * static_cast<float>(i + 1)));
    rewards.push_back(MakeReward("Chest", 1, 1));
    w.panel().Init(rewards, true, w.Callback());
    EXPECT_TRUE(w.game.harness.Log().Has(engine::LogLevel::Warning, "reward count > 5"));
    w.game.harness.RunSeconds(3);
    ASSERT_TRUE(w.ConfirmShown());
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& cell = *w.panel().Elements()[i];
        EXPECT_TRUE(cell.GetGameObject().ActiveSelf());
        // Six rewards would ask for index 5; the layout is held at index 4, the one for five
        // cells.
        EXPECT_EQ(cell.GetTransform().Parent(), w.panel().RewardSpotList[4].SpotList[i].Get());
    }
    w.panel().OnConfirmButtonClick();
    // The close goes through the whole list and not through the cells shown, so the player does
    // not lose the chest that found no place.
    EXPECT_TRUE(w.Logged("====== earn chest 1 ======"));
    EXPECT_TRUE(w.chestPanel().IsShowing());
    // Pressed without waiting for the button to appear; the handler has to end the chain at this
    // early moment as well.
    w.chestPanel().OnConfirmButtonClick();
    EXPECT_TRUE(w.EndedOnce());
}

TEST(RewardChain, AChestAndAPetOpenTheChestWithThePetIdThenThePetAndCallBackOnceAtTheEnd) {
    RevealWorld w;
    ASSERT_TRUE(w.started);
    w.rules->EarnRewardGroup(1012);  // coins and pet 1, as a card-set reward grants them
    // The pet stands first in the list, yet the chest is opened first and the pet is revealed
    // after it.
    w.panel().Init(RewardList{MakeReward("Pet", 1, 1), MakeReward("Chest", 1, 1)}, true, w.Callback());
    w.game.harness.RunSeconds(2.5);
    EXPECT_EQ(w.Count("====== earn chest"), 0u) << "the chest is opened at the close, not before";
    w.panel().OnConfirmButtonClick();
    // The second argument is the id of the pet to reveal next, which the chest panel carries on,
    // and the third passes on that time is stopped. The callback travels along as well, so it must
    // not have run yet.
    EXPECT_TRUE(w.Logged("EarnChestPanelView.Init(info, 1, true, callback)"));
    EXPECT_EQ(w.calls, 0);
    EXPECT_TRUE(w.BackdropShown());
    w.ConfirmChest();
    ASSERT_TRUE(w.petPanel().IsShowing());
    EXPECT_EQ(w.calls, 0);
    EXPECT_EQ(w.game.TimeScale(), 0.0f);
    w.game.harness.RunSeconds(3);
    // The last panel of the chain runs the callback. EndedOnce() then also proves that the stopped
    // time and the backdrop were restored there, after staying in place between the panels.
    w.petPanel().OnConfirmButtonClick();
    EXPECT_TRUE(w.EndedOnce());
    EXPECT_EQ(w.Count("====== earn chest 1 ======"), 1u);
}

TEST(RewardChain, EveryChestOfTheListIsOpenedInOrderInAPanelOfItsOwnAndAnUnknownOneIsSkipped) {
    RevealWorld w;
    ASSERT_TRUE(w.started);
    // The list puts an unknown chest and a coin between the two real chests, so the chain has to
    // step over both to reach the last one.
    w.panel().Init(RewardList{MakeReward("Chest", 2, 1), MakeReward("Chest", 99, 1), MakeReward("Coin", 0, 5),
                              MakeReward("Chest", 1, 1)},
                   true, w.Callback());
    w.game.harness.RunSeconds(3);
    w.panel().OnConfirmButtonClick();
    EXPECT_EQ(w.Count("====== earn chest 2 ======"), 1u);
    EXPECT_EQ(w.Count("====== earn chest 1 ======"), 0u) << "each chest is opened when its panel opens";
    // The list holds no pet, so 0 is passed on in place of a pet id.
    EXPECT_TRUE(w.Logged("EarnChestPanelView.Init(info, 0, true, callback)"));

    // The next panel over the same backdrop, game time still stopped; the unknown chest is only warned of.
    w.ConfirmChest();
    EXPECT_TRUE(w.game.harness.Log().Has(engine::LogLevel::Warning, "cannot find chest 99"));
    EXPECT_EQ(w.Count("====== earn chest 1 ======"), 1u);
    EXPECT_TRUE(w.chestPanel().IsShowing());
    EXPECT_TRUE(w.BackdropShown());
    EXPECT_EQ(w.game.TimeScale(), 0.0f);
    EXPECT_EQ(w.calls, 0);

    w.ConfirmChest();
    EXPECT_FALSE(w.chestPanel().IsShowing());
    EXPECT_TRUE(w.EndedOnce());
    // The shorter search text matches the line of any chest, so a total of two shows that chest 99
    // was not opened under its own number either.
    EXPECT_EQ(w.Count("====== earn chest"), 2u);
    EXPECT_EQ(w.Count("EarnChestPanelView.Init"), 2u);
}

TEST(RewardChain, OnlyAShownPanelHandsItsRewardsOnSoAChestIsNeverOpenedTwice) {
    RevealWorld w;
    ASSERT_TRUE(w.started);
    w.panel().Init(RewardList{MakeReward("Chest", 1, 1)}, false, w.Callback());
    w.game.harness.RunSeconds(3);
    w.panel().OnConfirmButtonClick();
    // This second close meets a panel that is already closed. The hand-over belongs to the change
    // from shown to closed, so the chest must not be opened again; the same is tried on the chest
    // panel further down.
    w.panel().Close();
    EXPECT_EQ(w.Count("====== earn chest 1 ======"), 1u);
    w.ConfirmChest();
    w.chestPanel().Close();
    EXPECT_EQ(w.calls, 1);
}

TEST(RewardChain, TheMapScreenIsAskedForItsEarnCardTutorialOnlyWhileItIsUp) {
    for (bool onTheMap : {true, false}) {
        RevealWorld w(onTheMap);
        ASSERT_TRUE(w.started) << onTheMap;
        w.panel().Init("Coin", 10, 0, false, w.Callback());
        w.game.harness.RunSeconds(2);
        w.panel().OnConfirmButtonClick();
        EXPECT_EQ(w.calls, 1);
        // Compares with the flag itself, so the call must be there with the map and must be
        // missing without it.
        EXPECT_EQ(w.Logged("MapPanelView.CheckStartEarnCardTutorial"), onTheMap);
    }
}

TEST(QuestRewardReveal, TheIconFliesInFromItsCallerAndTheBackdropComesUpAfterTheDelayASecondAndTheFlight) {
    RevealWorld w;
    ASSERT_TRUE(w.started);
    auto& quest = *w.views().EarnQuestRewardPanelView;
    w.Mark();
    quest.Init(MakeQuestReward("Coin", 0, 2500), {1.5f, -2, 0}, 0.4f, 0.3f, true, w.Callback());
    // Read before a frame has run: the icon must already stand at the caller's place and in the
    // caller's size of 0.4, or it would flash up elsewhere first.
    const engine::Vec3 at = quest.RewardContainerRect->Position();
    EXPECT_FLOAT_EQ(at.x, 1.5f);
    EXPECT_FLOAT_EQ(at.y, -2);
    EXPECT_FLOAT_EQ(quest.RewardContainerRect->LocalScale().x, 0.4f);
    EXPECT_EQ(quest.RewardAmountText->GetText(), "2,500");
    EXPECT_FALSE(w.BackdropShown()) << "not yet";
    // The delay of 0.3 s, the fixed second and the flight of 0.4 s add up to 1.7 s. The confirm
    // button then follows at 1.7 + 0.5 + 0.3 + 1.15 = 3.65 s, counted from the same mark.
    EXPECT_TRUE(Near(w.When([&] { return w.BackdropShown(); }), 0.3 + 1 + 0.4));
    // Then 0.5 s to the banner, 0.3 s of unrolling and 0.5 + 0.15 + 0.5 s to the confirm button.
    EXPECT_TRUE(Near(w.When([&] { return quest.ConfirmButton->GetGameObject().ActiveSelf(); }), 1.7 + 0.5 + 0.3 + 1.15));
    EXPECT_FLOAT_EQ(quest.RewardContainerRect->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(quest.RewardContainerRect->AnchoredPosition().y, 50);
    quest.OnConfirmButtonClick();
    EXPECT_TRUE(w.EndedOnce());
}

TEST(QuestRewardReveal, AChestRewardIsOpenedAndShownInTheChestPanelAtTheClose) {
    RevealWorld w;
    ASSERT_TRUE(w.started);
    auto& quest = *w.views().EarnQuestRewardPanelView;
    quest.Init(MakeQuestReward("Chest", 3, 1), {0, 0, 0}, 1, 0, false, w.Callback());
    EXPECT_EQ(quest.RewardIcon->GetSprite()->name, "chest_3");
    EXPECT_FALSE(quest.RewardAmountText->GetGameObject().ActiveSelf());
    // With a delay of 0 the confirm button is due after 1 + 0.4 + 0.5 + 0.3 + 1.15 = 3.35 s, so 4
    // s are enough.
    w.game.harness.RunSeconds(4);
    quest.OnConfirmButtonClick();
    EXPECT_EQ(w.Count("====== earn chest 3 ======"), 1u);
    EXPECT_TRUE(w.Logged("EarnChestPanelView.Init(info, 0, false, callback)"));
    // The callback has gone to the chest panel and runs when that one is confirmed, so it is
    // called once for the whole chain.
    EXPECT_EQ(w.calls, 0);
    w.chestPanel().OnConfirmButtonClick();
    EXPECT_EQ(w.calls, 1);
}

TEST(PetReveal, ANewPetHatchesWithoutABadgeAndALevelUpShowsItsLevelTwoTenthsLater) {
    struct Case {
        int levels;  // granted before the reveal
        const char* caption;
        double confirmAt;
    };
    for (const Case c : {Case{1, "New Pet!", 2.7}, Case{3, "Pet Level Up!", 2.9}}) {
        RevealWorld w;
        ASSERT_TRUE(w.started);
        // The first upgrade hatches the pet and later ones raise its level, so three calls give
        // level 3. The pet is fetched again for each call, so that the upgrade starts from the
        // current state.
        for (int i = 0; i < c.levels; ++i) w.rules->UpgradeUserPet(w.rules->GetUserPet(1));
        w.Mark();
        w.petPanel().Init(1, true, w.Callback());
        EXPECT_FALSE(w.Logged("skeleton data not found")) << "every pet has its skeleton";
        EXPECT_TRUE(Near(w.When([&] { return w.PetConfirmShown(); }), c.confirmAt)) << c.caption;
        EXPECT_EQ(w.petPanel().EarnPetText->GetText(), c.caption);
        // The badge is hidden by a scale of 0, so its size is compared and not whether it is
        // active.
        const float badge = w.petPanel().PetLevelFrame->GetTransform().LocalScale().x;
        if (c.levels == 1) {
            EXPECT_FLOAT_EQ(badge, 0) << "no badge for a new pet";
        } else {
            EXPECT_FLOAT_EQ(badge, 1);
            EXPECT_EQ(w.petPanel().PetLevelText->GetText(), "3");
            // The values at rest after the level animation: the streak stays stretched to 2.5 in
            // width but has no height left, so nothing of it can be seen.
            const engine::Vec3 streak = w.petPanel().LevelBackGlow->GetTransform().LocalScale();
            EXPECT_FLOAT_EQ(streak.x, 2.5f);
            EXPECT_FLOAT_EQ(streak.y, 0);
            EXPECT_FLOAT_EQ(w.petPanel().LevelFrontGlow->Alpha(), 0) << "the flash is over";
        }
        EXPECT_FLOAT_EQ(w.petPanel().EarnPetText->GetTransform().As<engine::RectTransform>()->AnchoredPosition().y, -165);
        EXPECT_EQ(w.game.TimeScale(), 0.0f);
        w.petPanel().OnConfirmButtonClick();
        EXPECT_TRUE(w.EndedOnce());
    }
}

TEST(PetReveal, WithoutACallbackTheStarCountIsShownUnlessTheCardSetPanelIsOpen) {
    for (bool cardSetShown : {false, true}) {
        RevealWorld w;
        ASSERT_TRUE(w.started);
        w.rules->UpgradeUserPet(w.rules->GetUserPet(1));  // earns a star
        const int shownBefore = w.rules->UserData()->DisplayStar();
        // The shown star count lags behind the earned one until something updates it. If the two
        // were equal here, both outcomes below would look the same and the test would prove
        // nothing.
        ASSERT_NE(shownBefore, w.rules->UserData()->UserStar());
        if (cardSetShown) w.views().CardSetPanelView->Show();
        w.petPanel().Init(1);
        w.game.harness.RunSeconds(3);
        w.petPanel().OnConfirmButtonClick();
        // After the reveal the shown count must have caught up with the earned one, but with the
        // card set panel open it must still be the old number.
        EXPECT_EQ(w.rules->UserData()->DisplayStar(), cardSetShown ? shownBefore : w.rules->UserData()->UserStar())
            << cardSetShown;
    }
}

TEST(PetReveal, AnUnknownPetIsWarnedOfAndRevealedAsNewWhereNoMapScreenIsUpAndTheChainEnds) {
    RevealWorld w(false);
    ASSERT_TRUE(w.started);
    w.Mark();
    w.petPanel().Init(99, true, w.Callback());
    EXPECT_TRUE(w.game.harness.Log().Has(engine::LogLevel::Warning, "pet reveal: the player has no pet 99"));
    // The same 2.7 s as for a new pet: a missing pet takes that path, without a badge, so the
    // confirm button still comes and the chain can be ended.
    EXPECT_TRUE(Near(w.When([&] { return w.PetConfirmShown(); }), 2.7));
    EXPECT_EQ(w.petPanel().EarnPetText->GetText(), "New Pet!");
    EXPECT_FLOAT_EQ(w.petPanel().PetLevelFrame->GetTransform().LocalScale().x, 0);
    w.petPanel().OnConfirmButtonClick();
    EXPECT_TRUE(w.EndedOnce());
    EXPECT_FALSE(w.Logged("MapPanelView.")) << "no map screen is asked for anything";
}

TEST(EarnStar, TheCounterPointFollowsTheAspectOnNarrowScreensOnly) {
    // At a width of half the height the point moves 2.1 - 1.86375 = 0.23625 towards the middle,
    // compared with the 9:16 screen of the next line. The height of 5.5 is the same in both.
    EXPECT_EQ(kvx::EarnStarView::CounterPoint(0.5f), (engine::Vec3{-1.86375f, 5.5f, 0}));
    EXPECT_EQ(kvx::EarnStarView::CounterPoint(0.5625f), (engine::Vec3{-2.1f, 5.5f, 0}));
}

}  // namespace
