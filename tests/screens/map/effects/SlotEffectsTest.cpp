// The slot reward effects on the game's templates: what each grants and when, the times of their callbacks
// and returns in game and real time, their amount texts, and their end when their pool has gone.
#include "screens/map/MapPanelWorld.h"

#include "screens/map/effects/SlotEarnAnimationView.h"
#include "screens/map/effects/SlotEarnCoinView.h"
#include "screens/map/effects/SlotEarnEnergyView.h"
#include "screens/map/effects/SlotEarnShieldView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using maptest::MapPanelWorld;

// The shield icon in flight under the effect layer, or null.
engine::GameObject* FlyingShieldIcon(MapPanelWorld& s) {
    // Looks at the direct children only and skips inactive ones, so an icon no longer in use is
    // not taken for one in flight. With several in flight the first in child order is returned.
    for (std::size_t i = 0; i < s.depth3->ChildCount(); ++i) {
        engine::GameObject& child = s.depth3->GetChild(i).GetGameObject();
        if (child.Name() == "UIEarnShieldView" && child.ActiveSelf()) return &child;
    }
    return nullptr;
}

// The screen's shield icon nearest to `at`.
int NearestShieldIcon(MapPanelWorld& s, engine::Vec3 at) {
    // Stays -1 if the screen has no icons. Depth is ignored in the distance, and of two equally
    // near icons the first wins.
    int nearest = -1;
    float best = 1e9f;
    for (std::size_t k = 0; k < s.screen->ShieldIconList.size(); ++k) {
        const engine::Vec3 p = s.screen->ShieldIconList[k]->GetTransform().Position();
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        if (d < best) best = d, nearest = static_cast<int>(k);
    }
    return nearest;
}

// Takes a template from the pool, places it under the effect layer and returns its Effect
// component, so the type must match the component that the named template carries.
template <class Effect>
Effect& Spawn(MapPanelWorld& s, const char* templateName) {
    engine::GameObject* o = s.uiPoolManager->Spawn(templateName, s.depth3);
    EXPECT_NE(o, nullptr) << templateName;
    return *o->GetComponent<Effect>();
}

TEST(SlotEffects, TheShieldEffectFliesOneIconPerNewShieldUpToThreeWhateverTheRulesCap) {
    // Flights is the smaller of the reward and the room left up to three: 0 + 5 gives 3, 2 + 1
    // gives 1, and 3 + 2 gives 0 although the rules would allow five.
    struct Case {
        int shields, reward, flights;
    };
    for (const Case& c : {Case{0, 5, 3}, Case{2, 1, 1}, Case{3, 2, 0}}) {
        SCOPED_TRACE(std::to_string(c.shields) + " + " + std::to_string(c.reward));
        MapPanelWorld s;  // the rules' cap is 5
        s.data().SetUserShield(c.shields);
        std::vector<int> shieldsAtCallback;
        auto& effect = Spawn<kvx::SlotEarnShieldView>(s, "SlotEarnShield");
        // The callback stores the shield count it finds, so the vector tells both how often it was
        // called and whether the grants came before it.
        effect.Init(c.reward, s.screen->ShieldIconList, [&] { shieldsAtCallback.push_back(s.data().UserShield()); });
        if (c.flights > 0) {
            // The first icon flies to the icon of the first new shield.
            ASSERT_TRUE(s.harness().RunUntil("the first icon", [&] { return FlyingShieldIcon(s) != nullptr; }));
            // Lets the icon get close to its target. Icons are counted from 0, so with 2 shields
            // the first new one has index 2, which is simply the old shield count.
            s.Run(0.4);
            ASSERT_NE(FlyingShieldIcon(s), nullptr);
            EXPECT_EQ(NearestShieldIcon(s, FlyingShieldIcon(s)->GetTransform().Position()), c.shields);
        }
        // The callback also comes when no icon flies; a full row of shields must not leave the
        // caller waiting.
        ASSERT_TRUE(s.harness().RunUntil("the callback", [&] { return !shieldsAtCallback.empty(); }));
        EXPECT_EQ(shieldsAtCallback, std::vector<int>{c.shields + c.flights}) << "every grant before the callback";
        EXPECT_EQ(s.rules().CurrencyMoveRecord.Of(kvx::Balance::Shield, kvx::MoveSource::Slots), c.flights)
            << "one EarnShield(1) per icon";
        EXPECT_EQ(s.Sounds("play SFX_shield_refill 1"), c.flights);
        EXPECT_LE(s.Spawned("UIEarnShieldView"), c.flights) << "icons are reused once back";
        EXPECT_EQ(s.Spawned("UIEarnShieldView") > 0, c.flights > 0);
        // Time for a second callback to show up, if there were one, and for the effect to return
        // to its pool.
        s.Run(1);
        EXPECT_EQ(shieldsAtCallback.size(), 1u) << "once";
        EXPECT_TRUE(s.uiPool->IsPooled(effect.GetGameObject()));
    }
}

TEST(SlotEffects, AShieldIconFliesToTheIconOfItsShieldAndGrantsOnArrivalEvenWithTimeStopped) {
    MapPanelWorld s;
    s.data().SetUserShield(1);
    auto& effect = Spawn<kvx::SlotEarnShieldView>(s, "SlotEarnShield");
    int calls = 0;
    effect.Init(2, s.screen->ShieldIconList, [&] { ++calls; });
    ASSERT_TRUE(s.harness().RunUntil("the first icon", [&] { return FlyingShieldIcon(s) != nullptr; }));
    // The hold and pulses wait in game time; a flight under way goes on in real time.
    s.b.SetTimeScale(0);
    s.Run(0.3);
    ASSERT_NE(FlyingShieldIcon(s), nullptr);
    // About 0.6 s of flight in all, enough for the icon to arrive and grant the shield, 1 + 1 = 2.
    s.Run(0.3);
    EXPECT_EQ(s.data().UserShield(), 2) << "granted on arrival";
    s.Run(2);
    EXPECT_EQ(s.data().UserShield(), 2) << "the next icon waits for game time";
    EXPECT_EQ(s.Spawned("UIEarnShieldView"), 1);
    // With game time running again the second icon flies and brings the count to 3 before the
    // callback.
    s.b.SetTimeScale(1);
    ASSERT_TRUE(s.harness().RunUntil("the callback", [&] { return calls == 1; }));
    EXPECT_EQ(s.data().UserShield(), 3);
}

TEST(SlotEffects, TheEnergyEffectGrantsItsWholeAmountOnceWhenItsIconArrivesBeforeTheCallback) {
    MapPanelWorld s;
    s.SetEnergy(10);
    auto& effect = Spawn<kvx::SlotEarnEnergyView>(s, "SlotEarnEnergy");
    std::vector<int> energyAtCallback;
    // The energy bar is the target of the flight. The callback stores the energy it sees, so the
    // single entry of 10 + 20 = 30 shows that the grant came first.
    effect.Init(20, &s.screen->EnergyBar->GetGameObject(), [&] { energyAtCallback.push_back(s.data().UserEnergy()); });
    EXPECT_EQ(effect.RewardAmountText->GetText(), "20");
    ASSERT_TRUE(s.harness().RunUntil("the callback", [&] { return !energyAtCallback.empty(); }));
    EXPECT_EQ(energyAtCallback, std::vector<int>{30});
    EXPECT_EQ(s.Spawned("UIEarnEnergyView"), 1);
    EXPECT_EQ(s.rules().CurrencyMoveRecord.Of(kvx::Balance::Energy, kvx::MoveSource::Slots), 20);
}

TEST(SlotEffects, AStealBannerCallsBackAfterItsGlowAndStaysOneAndAHalfSecondsLonger) {
    MapPanelWorld s;
    auto& banner = Spawn<kvx::SlotEarnAnimationView>(s, "SlotEarnSteal");
    int calls = 0;
    banner.Init("Steal", 3, [&] { ++calls; });
    EXPECT_EQ(s.Sounds("play SFX_slot_coin_1 1"), 1);
    s.Run(2.45);  // glow in with the hold of 2 s, glow out and 0.5 s: 2.5 s of game time
    EXPECT_EQ(calls, 0);
    // 2.55 s in all, just past the callback at 2.5 s.
    s.Run(0.1);
    EXPECT_EQ(calls, 1);
    // 3.95 s in all; the banner returns 1.5 s after the callback, at 4 s, so it is still out here
    // and back after the next 0.15 s.
    s.Run(1.4);
    EXPECT_FALSE(s.uiPool->IsPooled(banner.GetGameObject()));
    s.Run(0.15);
    EXPECT_TRUE(s.uiPool->IsPooled(banner.GetGameObject()));
    EXPECT_EQ(calls, 1);
}

TEST(SlotEffects, ACoinPlateCallsBackHalfASecondBeforeItsEndInRealTime) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        MapPanelWorld s;
        auto& plate = Spawn<kvx::SlotEarnCoinView>(s, "SlotEarnCoin1");
        // With a period of 2 s the callback is due at 1.5 s and the return at 2 s. The runs below
        // stop on either side of both: 1.45, 1.55 and 2.05 s.
        plate.DespawnPeriod = 2;
        // The same times must hold at scale 0, which shows that the plate does not depend on game
        // time.
        s.b.SetTimeScale(timeScale);
        int calls = 0;
        plate.Init(40, [&] { ++calls; });
        s.Run(1.45);
        EXPECT_EQ(calls, 0);
        s.Run(0.1);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(s.uiPool->IsPooled(plate.GetGameObject()));
        s.Run(0.5);
        EXPECT_TRUE(s.uiPool->IsPooled(plate.GetGameObject()));
        EXPECT_EQ(calls, 1);
    }
}

TEST(SlotEffects, AmountsAreGroupedOnBannersAndCoinPlatesAndPlainOnTheEnergyEffect) {
    MapPanelWorld s;
    auto& banner = Spawn<kvx::SlotEarnAnimationView>(s, "SlotEarnGem");
    banner.Init("Gem", 1234567, {});
    for (const auto& label : banner.RewardAmountTextMeshList) EXPECT_EQ(label->GetText(), "1,234,567");
    auto& plate = Spawn<kvx::SlotEarnCoinView>(s, "SlotEarnCoin3");
    plate.Init(1234567, {});
    for (const auto& label : plate.RewardAmountTextMeshList) EXPECT_EQ(label->GetText(), "1,234,567");
    auto& energy = Spawn<kvx::SlotEarnEnergyView>(s, "SlotEarnEnergy");
    // Only the text set by Init is read and no time is run, so the effect needs neither a target
    // nor a callback here.
    energy.Init(1234567, nullptr, {});
    EXPECT_EQ(energy.RewardAmountText->GetText(), "1234567");
}

TEST(SlotEffects, AnEffectWhosePoolHasGoneCallsBackOnceAndIsDestroyed) {
    MapPanelWorld s;
    auto& banner = Spawn<kvx::SlotEarnAnimationView>(s, "SlotEarnAttack");
    // A Ref turns false once its object is destroyed, so it can be checked at the end, when the
    // plain reference to the banner is no longer valid.
    engine::Ref<engine::GameObject> object(&banner.GetGameObject());
    int calls = 0;
    banner.Init("Attack", 1, [&] { ++calls; });
    // The pool goes while the banner is still playing, so the banner has nowhere to return to; it
    // must still call back, because its caller may be waiting for it.
    engine::GameObject::Destroy(&s.uiPoolManager->GetGameObject());  // the mode scene unloads
    s.Run(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(object) << "destroyed, not left behind";
}

TEST(SlotEffects, WithoutAnimationAnEffectCallsBackAndGoesBackAtOnce) {
    MapPanelWorld s;
    std::vector<std::string> seen;
    auto& plate = Spawn<kvx::SlotEarnCoinView>(s, "SlotEarnCoin1");
    // The last argument skips the animation, and Init calls back before it returns. The recorded
    // word shows the order: the plate is already in its pool when the callback runs.
    plate.Init(40, [&] { seen.push_back(s.uiPool->IsPooled(plate.GetGameObject()) ? "coin pooled" : "coin out"); }, true);
    auto& banner = Spawn<kvx::SlotEarnAnimationView>(s, "SlotEarnGem");
    banner.Init("Gem", 2, [&] { seen.push_back("banner"); }, true);
    // No frame has been run, so both entries come from the Init calls themselves, in the order of
    // those calls.
    EXPECT_EQ(seen, (std::vector<std::string>{"coin pooled", "banner"}));
    EXPECT_TRUE(s.uiPool->IsPooled(banner.GetGameObject()));
    // Skipping the animation skips its sound as well.
    EXPECT_EQ(s.Sounds("play SFX_slot_coin_1 1"), 0);
}

}  // namespace
