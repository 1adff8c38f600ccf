// The chest panel and the bonus chest banner on the game's own main scene, over the map: the show's
// timing, its animation and sounds, the tiles, the stars of new cards, the close and its chain, and the
// faults of records it cannot show.
#include "data/entities/UserData.h"
#include "engine/anim/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "rules/UserService.h"
#include "screens/collections/chests/EarnBonusChestPanelView.h"
#include "screens/collections/chests/EarnChestElementView.h"
#include "screens/collections/chests/EarnChestPanelView.h"
#include "support/GameWorld.h"
#include "ui/effects/EarnStarView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/reveal/EarnPetPanelView.h"
#include "ui/reveal/RewardBackgroundView.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using testing_support::GameWorld;

// Plays chest openings in a running game and checks when things appear, in real seconds counted
// from Init. ChestWorld starts the game, builds chest records and steps frames; Mark sets the zero
// point that RunTo and When measure from, so it belongs right beside Init. A show opens the chest,
// drops the tiles, turns them over and then offers the confirm button. Closing it passes control
// on to a hand-on function, a pet reveal or the callback. The bonus banner comes before such a
// show and passes its callback to the chest panel on collect.
constexpr double kFrame = 1.0 / 60;
// Cards of map 1 by rarity.
constexpr int kRarity1 = 1101, kRarity2 = 1104, kRarity3 = 1106, kRarity4 = 1108, kRarity5 = 1109;

// The confirm button of n tiles, seconds after Init.
double ConfirmAt(int tiles) { return 0.5 + (tiles == 1 ? 2.133 : 2.433) + 0.2 + 0.1 * tiles + 0.2 + 0.5; }
// The first tile drops and the tiles turn over, seconds after Init.
double DropAt(int tiles) { return 0.5 + (tiles == 1 ? 2.133 : 2.433) + 0.2; }
// The drops take a tenth of a second per tile, then 0.2 s pass before the turn. For five tiles:
// first drop at 3.133, turn at 3.833, and the confirm half a second later at 4.333. No tiles count
// as the longer opening, so the turn comes at 3.333.
double RevealAt(int tiles) { return DropAt(tiles) + 0.1 * tiles + 0.2; }

// Within one frame of `seconds`.
::testing::AssertionResult Near(std::optional<double> at, double seconds) {
    // An empty value means that When reached its limit without seeing the condition.
    if (!at) return ::testing::AssertionFailure() << "never (expected " << seconds << " s)";
    // Conditions are sampled once per frame, so an event can be seen up to a frame late. The small
    // extra term absorbs rounding at exactly one frame.
    if (std::abs(*at - seconds) <= kFrame + 1e-6) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << *at << " s, expected " << seconds << " s";
}

// The flag's default lets the tables write an owned card as just its id.
struct Drawn {
    int cardId;
    bool isNew = false;
};

// The game over the map with every tutorial finished, a stopwatch of real time and a counting callback.
struct ChestWorld {
    ChestWorld() : game(true) {
        started = game.StartAndSettle("Map", true);
        // After a failed start the rules stay null, and Chest would dereference them; hence the
        // assertion on started before a test builds a record.
        if (started) rules = views().UserService();
    }

    kvx::ViewManager& views() { return game.Views(); }
    kvx::EarnChestPanelView& panel() { return *views().EarnChestPanelView; }
    kvx::EarnBonusChestPanelView& banner() { return *views().EarnBonusChestPanelView; }
    // The checked access throws on an index beyond the panel's tiles instead of reading past the
    // end.
    kvx::EarnChestElementView& tile(std::size_t i) { return *panel().Elements().at(i); }
    bool Blocked() { return views().GameOverlayView->UIBlocker->ActiveSelf(); }
    bool ConfirmShown() { return panel().ConfirmButton->GetGameObject().ActiveSelf(); }
    bool CollectShown() { return banner().CollectRewardButton->GetGameObject().ActiveSelf(); }
    bool BackdropShown() { return views().RewardBackgroundView->IsShowing(); }

    // A record as the rules make it.
    std::shared_ptr<kvx::ChestInfo> Chest(const std::vector<Drawn>& cards, int gems = 0, int food = 0, int icon = 4) {
        // Filled by hand instead of through EarnChest, so a test decides the cards, their order
        // and their new flags itself.
        auto chest = std::make_shared<kvx::ChestInfo>();
        chest->IconId = icon;
        chest->RewardGem = gems;
        chest->RewardFood = food;
        for (const Drawn& d : cards) chest->EarnCardInfoList.push_back({rules->GetCard(d.cardId), d.isNew});
        return chest;
    }

    // Unscaled time keeps running at time scale 0, which the paused shows and the frozen banner
    // case rely on.
    double Now() { return game.harness.GetClock().UnscaledTime(); }
    void Mark() { start = Now(); }
    // Runs frames until `t` seconds of real time have passed since the mark.
    void RunTo(double t) {
        while (Now() - start < t - 1e-9) game.harness.RunFrames(1);
    }
    // The time after the mark at which `shown` first holds, checked once per frame up to `limit` seconds.
    std::optional<double> When(const std::function<bool()>& shown, double limit = 8) {
        // The condition is tested before a frame is run, so one that already holds returns at
        // once. The limit counts from the mark, not from this call: later calls on the same mark
        // have less time left.
        while (Now() - start < limit) {
            if (shown()) return Now() - start;
            game.harness.RunFrames(1);
        }
        return std::nullopt;
    }
    // Moves the mark, so times measured from Init are lost afterwards. The assertion ends only
    // this helper, not the calling test; if the button does not come, the click is skipped and the
    // caller's own checks have to fail.
    void ConfirmWhenShown() {
        Mark();
        ASSERT_TRUE(When([&] { return ConfirmShown(); }));
        panel().OnConfirmButtonClick();
    }

    // Counting instead of setting a flag lets a test tell a callback that ran once from one that
    // ran twice. The lambda holds a pointer to this world, so it must not be called after the
    // world is gone.
    std::function<void()> Callback() {
        return [this] { ++calls; };
    }
    // Sounds played so far of the audio id `id`.
    long Played(std::string_view id) {
        long n = 0;
        // The comparison adds 1 for a matching play call and 0 for other calls. Clearing the audio
        // record starts the count again.
        for (const auto& call : game.harness.Audio().Calls()) n += call.op == "play" && call.id == id;
        return n;
    }
    bool Logged(std::string_view part) { return game.harness.LogContains(part); }
    bool Logged(engine::LogLevel level, std::string_view part) { return game.harness.Log().Has(level, part); }
    // The stars flying under the overlay's effect parent.
    std::vector<kvx::EarnStarView*> Stars() {
        std::vector<kvx::EarnStarView*> stars;
        // Only direct children are searched, and inactive stars are left out, so the result holds
        // just those in flight.
        for (const auto& child : views().GameOverlayView->EffectParent->GetGameObject().Children())
            if (auto* star = child->GetComponent<kvx::EarnStarView>(); star && child->ActiveSelf()) stars.push_back(star);
        return stars;
    }

    GameWorld game;
    bool started = false;
    std::shared_ptr<kvx::UserService> rules;
    double start = 0;
    int calls = 0;
};

TEST(ChestPanel, TheConfirmComesWhenTheTilesHaveTurnedWithTheInputBlockedUntilThenWhileGameTimeRuns) {
    struct Case {
        std::vector<Drawn> cards;
        int gems, food;
        int tiles;
        double confirmAt;
    };
    // Seven cards with two repeats; together with gems and food they fill the nine tiles, which
    // shows that equal cards get a tile each.
    const std::vector<Drawn> seven{{kRarity1}, {kRarity1}, {kRarity2}, {kRarity3}, {kRarity3}, {kRarity4}, {kRarity5}};
    // One tile: 0.5 + 2.133 + 0.2 + 0.1 + 0.2 + 0.5 = 3.633. An empty chest comes later, at 3.833,
    // since it takes the longer 2.433 opening. Nine tiles add 0.9 to that and give 4.733.
    for (const Case& c : {Case{{}, 0, 0, 0, 3.833}, Case{{{kRarity3}}, 0, 0, 1, 3.633},
                          Case{{{kRarity3}}, 10, 0, 2, 4.033}, Case{seven, 50, 30, 9, 4.733}}) {
        SCOPED_TRACE(c.tiles);
        ChestWorld w;
        ASSERT_TRUE(w.started);
        w.Mark();
        w.panel().Init(w.Chest(c.cards, c.gems, c.food), 0, false, w.Callback());
        EXPECT_EQ(w.panel().CardCount(), c.tiles);
        EXPECT_TRUE(w.BackdropShown());
        // Ties the formula to the written numbers, since the other tests take their expected times
        // from the formula alone.
        EXPECT_NEAR(c.confirmAt, ConfirmAt(c.tiles), 1e-9);
        EXPECT_TRUE(Near(w.When([&] { return w.ConfirmShown(); }), c.confirmAt));
        EXPECT_FALSE(w.Blocked());
        EXPECT_EQ(w.game.TimeScale(), 1.0f) << "the panel never stops game time";
        // The panel keeps its full set of tiles whatever the chest holds; CardCount is the number
        // in use.
        EXPECT_EQ(w.panel().Elements().size(), kvx::EarnChestPanelView::kTileCount);
        EXPECT_TRUE(w.Logged(fmt::format("chest panel: confirm shown after {:.3f} s", c.confirmAt)));
    }
}

TEST(ChestPanel, TheInputBlockerIsUpFromInitToTheConfirm) {
    ChestWorld w;
    ASSERT_TRUE(w.started);
    w.Mark();
    w.panel().Init(w.Chest({{kRarity3}, {kRarity1}}), 0, false, nullptr);
    w.game.harness.RunFrames(1);
    // The six-second bound ends the loop if the button does not appear. The time check below then
    // fails, as two tiles are due at 4.033.
    while (!w.ConfirmShown() && w.Now() - w.start < 6) {
        ASSERT_TRUE(w.Blocked()) << "at " << w.Now() - w.start << " s";
        w.game.harness.RunFrames(1);
    }
    EXPECT_TRUE(Near(w.Now() - w.start, ConfirmAt(2)));
    EXPECT_FALSE(w.Blocked());
}

// One world for the whole table: each chest is closed during its show, which the next Init starts over.
TEST(ChestPanel, OneRewardOfAnyKindIsSingleAndARarityFourOrFiveCardMakesItPremium) {
    struct Case {
        const char* what;
        std::vector<Drawn> cards;
        int gems, food;
        std::string_view animation;
        const char* sound;
        const char* line;  // the panel's line
    };
    // Gems or food make one tile whatever the amount, so 40 gems alone are a single reward and a
    // card with 500 gems is two. An empty chest takes the multiple opening. Only the cards' rarity
    // decides premium; amounts have no say in it.
    const std::vector<Case> cases{
        {"a rarity-4 card", {{kRarity4}}, 0, 0, "OpenOnePremium", "SFX_chest_open_premium_single",
         "1 tiles (1 cards, gems 0, food 0), premium yes"},
        {"a rarity-5 card", {{kRarity5}}, 0, 0, "OpenOnePremium", "SFX_chest_open_premium_single", "premium yes"},
        {"a rarity-3 card", {{kRarity3}}, 0, 0, "OpenOne", "SFX_chest_open_normal_single", "premium no"},
        {"gems alone", {}, 40, 0, "OpenOne", "SFX_chest_open_normal_single", "1 tiles (0 cards, gems 40, food 0)"},
        {"food alone", {}, 0, 9, "OpenOne", "SFX_chest_open_normal_single", "1 tiles (0 cards, gems 0, food 9)"},
        {"two cards", {{kRarity1}, {kRarity3}}, 0, 0, "OpenMultiple", "SFX_chest_open_normal_multiple", "premium no"},
        {"a card and gems", {{kRarity3}}, 500, 0, "OpenMultiple", "SFX_chest_open_normal_multiple", "premium no"},
        {"nothing", {}, 0, 0, "OpenMultiple", "SFX_chest_open_normal_multiple", "0 tiles"},
        {"a rarity-4 card among others", {{kRarity1}, {kRarity4}}, 5, 5, "OpenMultiplePremium",
         "SFX_chest_open_premium_multiple", "4 tiles (2 cards, gems 5, food 5), premium yes"},
    };
    ChestWorld w;
    ASSERT_TRUE(w.started);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.Mark();
        w.panel().Init(w.Chest(c.cards, c.gems, c.food), 0, false, nullptr);
        EXPECT_TRUE(w.Logged(c.line));
        EXPECT_EQ(w.Played(c.sound), 0);
        EXPECT_FALSE(w.panel().ChestAnimator->GetGameObject().ActiveSelf()) << "hidden until it opens";
        // The chest opens half a second after Init; the extra frame makes sure the step that
        // starts it has run.
        w.RunTo(0.5 + kFrame);
        EXPECT_TRUE(w.panel().ChestAnimator->GetGameObject().ActiveSelf());
        EXPECT_EQ(w.panel().ChestAnimator->CurrentAnimation, std::string(c.animation));
        EXPECT_EQ(w.Played(c.sound), 1);
        w.panel().Close();
        // Sounds and log lines add up over the shared world. Without clearing, a "premium no" from
        // an earlier case would satisfy a later one, and the check for no sound before the opening
        // would fail.
        w.game.harness.Audio().Clear();
        w.game.harness.Log().Clear();
    }
}

TEST(ChestPanel, WithoutRewardsNoSpotListIsReadAndTheRevealSoundStillPlays) {
    ChestWorld w;
    ASSERT_TRUE(w.started);
    // The layout for n tiles sits at index n - 1, so an empty chest has none. With the list
    // emptied, a lookup for zero tiles would have nothing to read.
    w.panel().LevelSpotlist.clear();
    w.Mark();
    w.panel().Init(w.Chest({}), 0, false, nullptr);
    EXPECT_TRUE(Near(w.When([&] { return w.ConfirmShown(); }), ConfirmAt(0)));
    EXPECT_EQ(w.Played("SFX_card_reveal"), 1);
    EXPECT_EQ(w.Played("SFX_card_drop"), 0);
    for (const auto& tile : w.panel().Elements()) EXPECT_FALSE(tile->GetGameObject().ActiveSelf());
}

TEST(ChestPanel, TilesAreTheCardsInDrawOrderThenGemsThenFoodEachDroppedOntoItsSpotATenthApart) {
    ChestWorld w;
    ASSERT_TRUE(w.started);
    // The rarities run 1, 5, 3, so a panel that sorted its cards would fail the comparison with
    // the record.
    const auto chest = w.Chest({{kRarity1, true}, {kRarity5}, {kRarity3}}, 1500, 7);
    w.Mark();
    w.panel().Init(chest, 0, false, nullptr);
    ASSERT_EQ(w.panel().CardCount(), 5);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(w.tile(i).Card, chest->EarnCardInfoList[i].Card) << i;
        EXPECT_TRUE(w.tile(i).CardContainer->ActiveSelf());
        EXPECT_FALSE(w.tile(i).CurrencyContainer->ActiveSelf());
    }
    EXPECT_TRUE(w.tile(0).IsNew());
    EXPECT_TRUE(w.tile(0).NewContainer->ActiveSelf());
    EXPECT_FALSE(w.tile(1).NewContainer->ActiveSelf());
    EXPECT_EQ(w.tile(1).CardIcon->GetSprite()->name, "card_" + std::to_string(kRarity5));
    // Rarity 5 gets the second frame and a tighter star spacing, -16 against -6, than the rarity-3
    // card checked next.
    EXPECT_EQ(w.tile(1).CardFrame->GetSprite()->name, "card_frame_big_2");
    EXPECT_FLOAT_EQ(w.tile(1).StarGrid->Spacing(), -16);
    EXPECT_EQ(w.tile(2).CardFrame->GetSprite()->name, "card_frame_big");
    EXPECT_FLOAT_EQ(w.tile(2).StarGrid->Spacing(), -6);
    // The tile switches stars on and off instead of creating them, so the active ones are counted:
    // three for rarity 3.
    int stars = 0;
    for (const auto& star : w.tile(2).StarList) stars += star->ActiveSelf();
    EXPECT_EQ(stars, 3);
    // The amounts follow the three cards at indices 3 and 4. Their texts are already set at Init,
    // with thousands grouped, though they are still hidden.
    for (const auto& [index, icon, text] : {std::tuple{3, "reward_gem", "1,500"}, std::tuple{4, "reward_food", "7"}}) {
        const auto& currency = w.tile(index);
        EXPECT_FALSE(currency.CardContainer->ActiveSelf());
        EXPECT_TRUE(currency.CurrencyContainer->ActiveSelf());
        EXPECT_EQ(currency.CurrencyIcon->GetSprite()->name, icon);
        EXPECT_EQ(currency.CurrencyText->GetText(), text);
        EXPECT_FALSE(currency.CurrencyText->GetGameObject().ActiveSelf()) << "hidden until the tile turns";
    }

    // Each tile drops from 30 above its spot of the layout for five onto it in 0.15 s (OutBack 1).
    const auto& spots = w.panel().LevelSpotlist[4].SpotList;
    // A tile is first seen active one frame into its fall, about 0.11 of the 0.15 s, so the
    // expected height is what the easing leaves of the 30 at that point.
    const float firstFrame = 30 * (1 - engine::Evaluate(engine::Ease::OutBack, static_cast<float>(kFrame / 0.15), 1));
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto& dropped = w.tile(i);
        // The mark is not moved between tiles, so the waits follow one another: 3.133 for the
        // first and 3.533 for the fifth. Each wait stops at its own tile's drop, which lets the
        // next line find exactly one more drop sound.
        EXPECT_TRUE(Near(w.When([&] { return dropped.GetGameObject().ActiveSelf(); }), DropAt(5) + 0.1 * i));
        EXPECT_EQ(w.Played("SFX_card_drop"), static_cast<long>(i) + 1);
        const engine::Vec3 spot = spots[i]->Position();
        EXPECT_NEAR(dropped.GetTransform().Position().x, spot.x, 1e-4);
        EXPECT_NEAR(dropped.GetTransform().Position().y - spot.y, firstFrame, 1e-3);
    }
    // The fifth tile starts 0.4 s after the first and needs 0.15 s to land, at 3.683. That is
    // still before the turn at 3.833, so no reveal sound may have played yet.
    w.RunTo(DropAt(5) + 0.4 + 0.15 + kFrame);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(w.tile(i).GetTransform().Position().y, spots[i]->Position().y, 1e-4) << i;
    EXPECT_EQ(w.Played("SFX_card_reveal"), 0);

    // One reveal sound, every tile turning at once: the backs flatten, then the faces open; the amounts
    // rise from -65 to -55.
    w.RunTo(RevealAt(5) + kFrame);
    EXPECT_EQ(w.Played("SFX_card_reveal"), 1);
    EXPECT_TRUE(w.tile(3).CurrencyText->GetGameObject().ActiveSelf());
    // Late enough for both halves of the turn to be over, and just short of the confirm at half a
    // second.
    w.RunTo(RevealAt(5) + 0.45);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(w.tile(i).CardBack->GetTransform().LocalScale().x, 0) << i;
        EXPECT_FLOAT_EQ(w.tile(i).CardFront->GetTransform().LocalScale().x, 1) << i;
    }
    for (std::size_t i : {3u, 4u})
        EXPECT_FLOAT_EQ(w.tile(i).CurrencyText->GetTransform().As<engine::RectTransform>()->AnchoredPosition().y, -55);
    // Checked again after the whole turn, to rule out a sound per tile.
    EXPECT_EQ(w.Played("SFX_card_reveal"), 1);

    // Without gems the food takes the gem tile's place.
    w.panel().Close();
    // No frames are needed here, since Init sets the icons and texts before any tile drops.
    w.panel().Init(w.Chest({{kRarity2}}, 0, 12), 0, false, nullptr);
    ASSERT_EQ(w.panel().CardCount(), 2);
    EXPECT_EQ(w.tile(1).CurrencyIcon->GetSprite()->name, "reward_food");
    EXPECT_EQ(w.tile(1).CurrencyText->GetText(), "12");
}

TEST(ChestPanel, TwoChestsInARowReuseTheNineTilesFaceDownWithTheUnusedOnesHidden) {
    ChestWorld w;
    ASSERT_TRUE(w.started);
    w.panel().Init(w.Chest({{kRarity1}, {kRarity2}, {kRarity3}, {kRarity3}}, 5, 5), 0, false, nullptr);
    // Lets the first show run to its end, so its tiles are left face up. The second Init has to
    // undo that.
    w.ConfirmWhenShown();
    // Plain pointers, kept only to compare identities: the second chest must use the same nine
    // objects in the same order.
    std::vector<kvx::EarnChestElementView*> first;
    for (const auto& tile : w.panel().Elements()) first.push_back(tile.Get());
    ASSERT_EQ(first.size(), 9u);
    EXPECT_FLOAT_EQ(w.tile(0).CardFront->GetTransform().LocalScale().x, 1);

    w.Mark();
    w.panel().Init(w.Chest({{kRarity1}, {kRarity4}}), 0, false, nullptr);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(w.panel().Elements()[i].Get(), first[i]) << "the same tile " << i;
        // This covers the two tiles that will be used as well, since they stay hidden until their
        // own drop.
        EXPECT_FALSE(w.tile(i).GetGameObject().ActiveSelf()) << i;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(w.tile(i).CardFront->GetTransform().LocalScale().x, 0) << i;
        EXPECT_TRUE(w.tile(i).CardBack->GetGameObject().ActiveSelf()) << i;
        EXPECT_FLOAT_EQ(w.tile(i).CardBack->GetTransform().LocalScale().x, 1) << i;
    }
    EXPECT_TRUE(Near(w.When([&] { return w.ConfirmShown(); }), ConfirmAt(2)));
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(w.tile(i).GetGameObject().ActiveSelf(), i < 2) << i;
}

TEST(ChestPanel, ANewCardThrowsOneStarPerRarityPointAFifthApartAndOwnedCardsAndAmountsNone) {
    struct Case {
        std::vector<Drawn> cards;
        int gems;
        std::size_t stars;
    };
    // In the last case the new rarity-3 card throws three stars, while the owned rarity-2 card
    // beside it and the gems add none.
    for (const Case& c : {Case{{{kRarity5, true}}, 0, 5}, Case{{{kRarity5, false}}, 0, 0}, Case{{}, 200, 0},
                          Case{{{kRarity3, true}, {kRarity2, false}}, 10, 3}}) {
        ChestWorld w;
        ASSERT_TRUE(w.started);
        w.panel().Init(w.Chest(c.cards, c.gems), 0, false, nullptr);
        const int tiles = w.panel().CardCount();
        SCOPED_TRACE(tiles);
        // The stars leave when the card's back has flattened, 0.15 s into the turn (within a frame).
        w.Mark();
        // One tile turns at 3.133, so its stars are due at 3.283. Two frames before that none may
        // fly, and one frame after it they must be there.
        w.RunTo(RevealAt(tiles) + 0.15 - 2 * kFrame);
        EXPECT_TRUE(w.Stars().empty());
        w.RunTo(RevealAt(tiles) + 0.15 + kFrame);
        const auto flying = w.Stars();
        // Has to stop the test on a mismatch, because the loop below indexes five stars.
        ASSERT_EQ(flying.size(), c.stars);
        if (c.stars != 5) continue;
        // The stars left about a frame before this point, so the mark is moved back to their
        // departure. From there the first one shows at 0.15 s and the fifth at 0.95 s.
        w.start = w.Now() - kFrame;
        for (std::size_t k = 0; k < 5; ++k) {
            auto* star = flying[k];
            EXPECT_TRUE(Near(w.When([star] { return star->TransitionAnimator->GetGameObject().ActiveSelf(); }),
                             0.15 + 0.2 * static_cast<double>(k)))
                << "star " << k;
        }
    }
}

TEST(ChestPanel, WithAPetTheCloseHatchesItAndTheBackdropStays) {
    ChestWorld w;
    ASSERT_TRUE(w.started);
    w.rules->EarnRewardGroup(1012);  // coins and pet 1, as the reward that also held the chest
    // The pet id and the pause flag go in together: the pause has to outlast the chest and end
    // only with the pet panel.
    w.panel().Init(w.Chest({{kRarity3}}), 1, true, w.Callback());
    EXPECT_EQ(w.game.TimeScale(), 0.0f);
    w.ConfirmWhenShown();
    EXPECT_TRUE(w.Logged("pet reveal: pet 1 at level 1"));
    EXPECT_TRUE(w.views().EarnPetPanelView->IsShowing());
    EXPECT_TRUE(w.BackdropShown());
    EXPECT_EQ(w.game.TimeScale(), 0.0f) << "the pet panel has the time scale now";
    // The callback waits for the end of the chain, so it runs on the pet panel's confirm and not
    // on the chest's.
    EXPECT_EQ(w.calls, 0);
    w.game.harness.RunSeconds(3);
    w.views().EarnPetPanelView->OnConfirmButtonClick();
    EXPECT_EQ(w.calls, 1);
    EXPECT_FALSE(w.BackdropShown());
    EXPECT_EQ(w.game.TimeScale(), 1.0f);
}

TEST(ChestPanel, WithoutAPetTheCloseEndsTheChainRestoringOnlyTheTimeScaleItStopped) {
    struct Case {
        bool pauseGame;
        bool callback;
        float scaleBefore, scaleAfter;
    };
    // The half-speed case tells a panel that leaves the time scale alone from one that resets it
    // to 1.
    for (const Case c : {Case{true, true, 1, 1}, Case{false, true, 0.5f, 0.5f}, Case{false, false, 1, 1}}) {
        SCOPED_TRACE(c.pauseGame ? "paused" : c.callback ? "a callback" : "no callback");
        ChestWorld w;
        ASSERT_TRUE(w.started);
        w.game.harness.GetClock().SetTimeScale(c.scaleBefore);
        const int shownStars = w.rules->UserData()->DisplayStar();
        // A real draw through the rules, unlike the hand-made records elsewhere, because the
        // user's star total has to change.
        w.panel().Init(w.rules->EarnChest(4, 0), 0, c.pauseGame, c.callback ? w.Callback() : nullptr);
        EXPECT_EQ(w.game.TimeScale(), c.pauseGame ? 0.0f : c.scaleBefore);
        // If the two totals were equal, the last check could not tell a refreshed display from an
        // untouched one.
        ASSERT_NE(w.rules->UserData()->UserStar(), shownStars) << "the new card's stars are not shown yet";
        w.ConfirmWhenShown();
        EXPECT_EQ(w.game.Sounds("play SFX_button_general 1"), 1);
        EXPECT_FALSE(w.panel().IsShowing());
        EXPECT_FALSE(w.BackdropShown());
        EXPECT_EQ(w.game.TimeScale(), c.scaleAfter);
        EXPECT_EQ(w.calls, c.callback ? 1 : 0);
        EXPECT_TRUE(w.Logged("MapPanelView.CheckStartEarnCardTutorial"));
        EXPECT_EQ(w.rules->UserData()->DisplayStar(), c.callback ? shownStars : w.rules->UserData()->UserStar())
            << "the star refresh only without a callback";
    }
}

TEST(ChestPanel, TheHandOnOfTheChainComesBeforeThePetAndTheCallback) {
    ChestWorld w;
    ASSERT_TRUE(w.started);
    int handedOn = 0;
    w.panel().Init(w.Chest({{kRarity3}}), 1, true, w.Callback(), [&] { ++handedOn; });
    w.ConfirmWhenShown();
    // A second close after the confirm must not hand on again, so the count below stays at one.
    w.panel().Close();
    EXPECT_EQ(handedOn, 1);
    // The hand-on takes the place of the other endings: the callback does not run, the pet is not
    // shown, and the backdrop and the stopped time stay as they are for whoever received the
    // chain.
    EXPECT_EQ(w.calls, 0);
    EXPECT_FALSE(w.views().EarnPetPanelView->IsShowing());
    EXPECT_TRUE(w.BackdropShown());
    EXPECT_EQ(w.game.TimeScale(), 0.0f);
}

TEST(ChestPanel, AClosureDuringTheShowTakesTheBlockerDownAndGoesOnOnce) {
    ChestWorld w;
    ASSERT_TRUE(w.started);
    w.panel().Init(w.Chest({{kRarity3}, {kRarity4}}, 5), 0, true, w.Callback());
    // Two cards and gems make three tiles, which start dropping at 3.133 and would be confirmed at
    // 4.133. The close therefore lands in the middle of the drops, with the blocker still up.
    w.game.harness.RunSeconds(3.2);
    ASSERT_TRUE(w.Blocked());
    w.panel().Close();
    EXPECT_FALSE(w.Blocked());
    EXPECT_EQ(w.calls, 1);
    EXPECT_FALSE(w.BackdropShown());
    EXPECT_EQ(w.game.TimeScale(), 1.0f);
    // Runs well past the 4.133 at which the confirm was due, so a show that was still running
    // would be noticed.
    w.game.harness.RunSeconds(3);
    EXPECT_FALSE(w.Blocked()) << "the stopped show raises nothing again";
    EXPECT_FALSE(w.ConfirmShown());
    w.panel().Close();
    EXPECT_EQ(w.calls, 1);
}

TEST(ChestPanel, TenRewardsAreWarnedOfAndTheFirstNineShown) {
    ChestWorld w;
    ASSERT_TRUE(w.started);
    // Eight cards, gems and food are ten rewards, one more than the tiles can hold.
    const std::vector<Drawn> eight(8, Drawn{kRarity1});
    w.Mark();
    w.panel().Init(w.Chest(eight, 30, 20, 13), 0, false, w.Callback());
    EXPECT_TRUE(w.Logged(engine::LogLevel::Warning,
                         "chest panel: the chest of icon 13 has 10 rewards, more than its 9 tiles; the first 9 are shown"));
    EXPECT_EQ(w.panel().CardCount(), 9);
    // The ninth tile holds the gems, so the food, last in the order, is the reward left out.
    EXPECT_TRUE(w.tile(8).CurrencyContainer->ActiveSelf());
    EXPECT_EQ(w.tile(8).CurrencyIcon->GetSprite()->name, "reward_gem");
    // The timing follows the nine tiles shown, 4.733 s, and not the ten rewards.
    EXPECT_TRUE(Near(w.When([&] { return w.ConfirmShown(); }), ConfirmAt(9)));
    for (std::size_t i = 0; i < 9; ++i) EXPECT_TRUE(w.tile(i).GetGameObject().ActiveSelf()) << i;
    w.panel().OnConfirmButtonClick();
    EXPECT_EQ(w.calls, 1);
}

TEST(ChestPanel, WithoutARecordNothingIsStagedAndTheChainGoesOnAtOnceAsTheConfirmWould) {
    for (const int pet : {0, 1}) {
        SCOPED_TRACE(pet);
        ChestWorld w;
        ASSERT_TRUE(w.started);
        // Pausing is asked for as well, so the checks below also show that game time is not left
        // stopped when there is nothing to show.
        w.panel().Init(nullptr, pet, true, w.Callback());
        EXPECT_TRUE(w.Logged(engine::LogLevel::Error, "chest panel: no chest record to show (a chest the rules do not know)"));
        EXPECT_TRUE(w.Logged("EarnChestPanelView.Init(none, " + std::to_string(pet) + ", true, callback)"));
        EXPECT_FALSE(w.panel().IsShowing());
        // With a pet, the missing record goes straight to the pet panel, which keeps the backdrop
        // and delays the callback. The checks after this branch hold only where the chain has
        // already ended.
        if (pet) {
            EXPECT_TRUE(w.views().EarnPetPanelView->IsShowing()) << "the pet hand-over";
            EXPECT_TRUE(w.BackdropShown());
            EXPECT_EQ(w.calls, 0);
            continue;
        }
        EXPECT_FALSE(w.Blocked());
        EXPECT_FALSE(w.BackdropShown());
        EXPECT_EQ(w.game.TimeScale(), 1.0f);
        EXPECT_EQ(w.calls, 1);
        // Longer than the longest show, so a confirm that was still scheduled would have been
        // logged. The close after it must not run the callback a second time.
        w.game.harness.RunSeconds(5);
        w.panel().Close();
        EXPECT_EQ(w.calls, 1);
        EXPECT_FALSE(w.Logged("chest panel: confirm shown"));
    }
}

TEST(BonusChestPanel, TheCollectButtonShowsAfter305SecondsWhateverTheTimeScaleAndCollectOpensTheChestOnce) {
    // At scale 0 game time stands still, so the banner can reach its end only on real time. Both
    // runs expect the same seconds.
    for (const float scale : {0.0f, 1.0f}) {
        SCOPED_TRACE(scale);
        ChestWorld w;
        ASSERT_TRUE(w.started);
        w.game.harness.GetClock().SetTimeScale(scale);
        w.views().RewardBackgroundView->CheckInit();  // as its caller does
        w.Mark();
        w.banner().Init(w.Chest({{kRarity3}}, 10, 0, 2), w.Callback());
        EXPECT_FLOAT_EQ(w.banner().BannerRect->SizeDelta().x, 0);
        EXPECT_FALSE(w.banner().BannerText->GetGameObject().ActiveSelf());
        // These waits share one mark, so they also fix the order: text at 1.1, glow at 1.2, chest
        // at 1.55 and the collect button at 3.05.
        EXPECT_TRUE(Near(w.When([&] { return w.banner().BannerText->GetGameObject().ActiveSelf(); }), 1.1));
        EXPECT_EQ(w.Played("SFX_banner_appear"), 1);
        EXPECT_TRUE(Near(w.When([&] { return w.banner().GlowAnimator->GetGameObject().ActiveSelf(); }), 1.2));
        EXPECT_EQ(w.Played("SFX_bonus_chest_appear"), 1);
        EXPECT_TRUE(Near(w.When([&] { return w.banner().ChestAnimator->GetGameObject().ActiveSelf(); }), 1.55));
        // The chest grows from 0.4 to full size in 0.3 s. It is first seen one frame in, about
        // 0.06 of the way, so the easing is evaluated there.
        EXPECT_FLOAT_EQ(w.banner().ChestAnimator->GetTransform().LocalScale().x, 0.4f + 0.6f * engine::Evaluate(engine::Ease::OutBack, static_cast<float>(kFrame / 0.3), 3));
        EXPECT_TRUE(Near(w.When([&] { return w.CollectShown(); }), 3.05));
        EXPECT_TRUE(w.Logged("bonus chest panel: icon 2, collect shown after 3.050 s"));
        EXPECT_FLOAT_EQ(w.banner().BannerRect->SizeDelta().x, 538);
        EXPECT_FLOAT_EQ(w.banner().BannerRect->SizeDelta().y, 110);
        EXPECT_FLOAT_EQ(w.banner().ChestAnimator->GetTransform().LocalScale().x, 1);
        EXPECT_EQ(w.banner().GlowAnimator->CurrentAnimation, std::string("Loop"));
        EXPECT_EQ(w.game.TimeScale(), scale) << "the banner leaves the time scale alone";
        // Collect has no timeout: five more seconds must not open the chest without a press.
        w.game.harness.RunSeconds(5);
        EXPECT_TRUE(w.banner().IsShowing()) << "it waits for collect";

        w.banner().OnCollectRewardButtonClick();
        // The second press finds the banner already closed and must do nothing; the single button
        // sound below depends on it.
        w.banner().OnCollectRewardButtonClick();
        EXPECT_FALSE(w.banner().IsShowing());
        EXPECT_TRUE(w.panel().IsShowing());
        // No pet and no pause are passed on, so the chest panel leaves the time scale as the
        // banner found it.
        EXPECT_TRUE(w.Logged("EarnChestPanelView.Init(info, 0, false, callback)"));
        EXPECT_EQ(w.game.Sounds("play SFX_button_general 1"), 1);
        // The callback has moved on to the chest panel and is due only when that one closes.
        EXPECT_EQ(w.calls, 0);
        w.ConfirmWhenShown();
        EXPECT_EQ(w.calls, 1);
        EXPECT_FALSE(w.BackdropShown());
        EXPECT_EQ(w.game.TimeScale(), scale);
        w.panel().Close();
        EXPECT_EQ(w.calls, 1);
    }
}

TEST(BonusChestPanel, WithoutARecordNoBannerShowsAndTheCallbackRunsAtOnce) {
    ChestWorld w;
    ASSERT_TRUE(w.started);
    w.banner().Init(nullptr, w.Callback());
    EXPECT_TRUE(w.Logged(engine::LogLevel::Error, "bonus chest panel: no chest record to show (a chest the rules do not know)"));
    EXPECT_FALSE(w.banner().IsShowing());
    EXPECT_EQ(w.calls, 1);
    // Beyond the 3.05 s of a normal banner, so a show that had started anyway would have had time
    // to appear or to run the callback again.
    w.game.harness.RunSeconds(4);
    EXPECT_FALSE(w.panel().IsShowing());
    EXPECT_EQ(w.calls, 1);
}

}  // namespace
