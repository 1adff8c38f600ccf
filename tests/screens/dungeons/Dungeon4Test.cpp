// The colour boss of "Dungeon_4": its walk, its modes (the opening rage, the hits of each colour, the stun,
// the rage count-down), its hops and drawing order, the colour boxes, and what Init does with records that
// cannot be fought. The scene is loaded up to its start card; each test sets the level's record, starts the
// fight itself and freezes the ball where it appears, so that only the hits a test makes happen.
#include "screens/dungeons/DungeonWorld.h"

#include "data/entities/UserPowerUp.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/Constants.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/dungeon4/Dungeon4.h"
#include "screens/dungeons/dungeon4/Dungeon4ColorBox.h"
#include "screens/dungeons/dungeon4/RefDungeon4BossTakeDamage.h"
#include "screens/map/board/WaypointPath.h"
#include "ui/Animators.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace dungeontest {
namespace {

using kvx::Dungeon4;
using kvx::Dungeon4BossConfig;
using kvx::Dungeon4ColorBox;

constexpr const char* kDungeon4Files[] = {
    "Prefabs/World/Dungeon/Dungeon4ColorBox.json",
    "Animations/SkeletonData/Dungeon/Dungeon4Boss_SkeletonData.json",
    "Animations/SkeletonData/Map4/dungeon_4_buff_1_SkeletonData.json",
    "Animations/SkeletonData/Map4/dungeon_4_buff_2_SkeletonData.json",
    "Animations/SkeletonData/Map4/dungeon_4_buff_3_SkeletonData.json",
};

TEST(Dungeon4Walk, EachLevelHopsAlongItsGraph) {
    struct Case {
        int level, from;
        float v;
        int next;
    };
    const Case cases[] = {
        {1, 0, 0.0f, 1},  {1, 0, 0.25f, 1}, {1, 0, 0.26f, 2}, {1, 0, 0.5f, 2},  {1, 0, 0.75f, 3}, {1, 0, 0.76f, 4},
        {1, 0, 1.0f, 4},  {1, 1, 0.5f, 0},  {1, 1, 0.51f, 2}, {1, 2, 0.5f, 0},  {1, 2, 0.9f, 1},  {1, 3, 0.2f, 0},
        {1, 3, 0.9f, 4},  {1, 4, 0.9f, 3},  {2, 0, 0.6f, 3},  {2, 4, 0.1f, 0},  {3, 0, 0.25f, 1}, {3, 0, 0.5f, 3},
        {3, 0, 0.75f, 5}, {3, 0, 0.8f, 7},  {3, 1, 0.9f, 2},  {3, 3, 0.9f, 2},  {3, 2, 0.5f, 1},  {3, 2, 0.6f, 3},
        {3, 5, 0.6f, 6},  {3, 7, 0.1f, 0},  {3, 6, 0.5f, 5},  {3, 6, 0.6f, 7},  {4, 0, 0.1f, 0},  {0, 2, 0.9f, 2},
        {1, 6, 0.1f, 6},  {3, 4, 0.1f, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvx::Dungeon4NextSpot(c.level, c.from, c.v), c.next) << "level " << c.level << " from " << c.from
                                                                      << " v " << c.v;
    // From spot 1 only 0 or 2; level 3 never steps onto spot 4.
    for (int step = 0; step <= 100; ++step) {
        const float v = static_cast<float>(step) / 100;
        const int next = kvx::Dungeon4NextSpot(1, 1, v);
        EXPECT_TRUE(next == 0 || next == 2) << v;
        for (int from : {0, 1, 2, 3, 5, 6, 7}) EXPECT_NE(kvx::Dungeon4NextSpot(3, from, v), 4) << from << " " << v;
    }
}

// Map 1's dungeon played in the scene "Dungeon_4", held at its start card with game time running.
struct ColourFight : DungeonWorld {
    ColourFight() {
        for (const char* file : kDungeon4Files) Write(file, testing_support::ReadAssetFile(file).value_or(""));
        harness().LoadSceneAdditive("Dungeon_4");
        views->OnSceneLoaded(platform().GetScenes().GetSceneByName("Dungeon_4"), engine::LoadSceneMode::Additive);
        d = dynamic_cast<Dungeon4*>(views->DungeonView.Get());
        auto& panel = *views->DungeonPanelView;
        EXPECT_TRUE(harness().RunUntil("the start card", [&] { return panel.IsWaitingForStart(); }));
        harness().GetClock().SetTimeScale(1);
        shipped = d->LevelBossConfigList.at(0);
    }

    // The shipped level-1 spots, four box spots with the bag 1, 1, 2, 3, fast moves, long rests and small
    // numbers: count-down 3 of 1, right colour 10, wrong colour 3, a stun of 2 s.
    Dungeon4BossConfig Config() {
        Dungeon4BossConfig c = shipped;
        c.ColorList = {1, 1, 2, 3};
        c.NormalSpeed = c.RageSpeed = 10;
        c.MinWaitTime = c.MaxWaitTime = 100;
        c.RageRequireHP = 3;
        c.NormalHitDamage = 1;
        c.CorrectColorHitDamage = 10;
        c.WrongColorHitDamage = 3;
        c.StunnedDuration = 2;
        c.NormalForce = 4;
        c.RageForce = 8;
        return c;
    }
    // Init with `config` as level 1's record, the intro shown and the fight started, the ball frozen.
    void Start(const Dungeon4BossConfig& config) {
        d->LevelBossConfigList = {config};
        d->Init(&controller(), 1);
        d->PlayBossIntroAnimation(nullptr);
        d->StartDungeon();
        controller().DisableBall();
    }
    // Runs until the log has `count` lines containing `part`.
    void RunUntilLogged(std::string_view part, long count = 1) {
        ASSERT_TRUE(harness().RunUntil(part, [&] { return Logged(part) >= count; }));
    }
    // Through the opening rage to the rest at spot 0 of normal mode; with `settle`, on until the lying boxes
    // of the rage have left and put their colours back.
    void RunToNormalMode(bool settle = true) {
        RunUntilLogged("dungeon4 rage: end");
        ASSERT_TRUE(harness().RunUntil("the rest at spot 0", [&] { return d->MoveRemainTime() > 0; }));
        if (settle) harness().RunSeconds(0.5);
    }
    kvx::WaypointPath& Path(const std::vector<engine::Vec3>& points) {
        auto& o = engine::GameObject::Create("Path", &d->GetTransform());
        for (const engine::Vec3& p : points) engine::GameObject::Create("P", &o.GetTransform()).GetTransform().SetPosition(p);
        return o.AddComponent<kvx::WaypointPath>();
    }
    std::string Animation() { return d->BossAnimator->CurrentAnimation.value_or(""); }
    int Hp() { return runtime().DungeonBossHP(); }
    kvx::UserPowerUp& PowerUp() { return *rules().UserPowerUp; }
    std::vector<Dungeon4ColorBox*> Boxes() {
        std::vector<Dungeon4ColorBox*> out;
        for (const auto& [spot, box] : d->ColorBoxSpots())
            if (box) out.push_back(box.Get());
        return out;
    }
    // A counted hit 1.1 s after the last (past the invincibility).
    void HitAfterCooldown(int color) {
        harness().RunSeconds(1.1);
        d->Dungeon4BossTakeDamage(color, {});
    }

    Dungeon4* d = nullptr;
    Dungeon4BossConfig shipped;
};

TEST(Dungeon4Modes, TheFightOpensWithARageThatFillsEveryBoxSpotIgnoresHitsAndRunsItsPath) {
    ColourFight f;
    f.Start(f.Config());
    EXPECT_TRUE(f.d->IsRaging());
    ASSERT_GE(f.d->RageColor(), 1);
    ASSERT_LE(f.d->RageColor(), 3);
    EXPECT_EQ(f.Animation(), "IdleToRage" + std::to_string(f.d->RageColor()));
    EXPECT_FLOAT_EQ(f.d->BossPointEffector->ForceMagnitude(), 8);
    EXPECT_EQ(f.d->BoxesOut(), 0);
    f.harness().RunSeconds(1.35);
    // Every spot took a box, the bag is empty, and hits are ignored for 1.2 s of real time.
    EXPECT_EQ(f.Animation(), "Rage" + std::to_string(f.d->RageColor()));
    EXPECT_EQ(f.Boxes().size(), 4u);
    EXPECT_TRUE(f.d->ColorBag().empty());
    std::vector<int> colours;
    for (auto* box : f.Boxes()) colours.push_back(box->Color());
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<int>{1, 1, 2, 3}));
    EXPECT_TRUE(f.d->IsDamageDisabled());
    f.d->Dungeon4BossTakeDamage(f.d->RageColor(), {});
    EXPECT_EQ(f.Hp(), 60);
    EXPECT_TRUE(f.Logged("mode rage, damage ignored"));
    f.harness().RunSeconds(1.2);
    EXPECT_FALSE(f.d->IsDamageDisabled());
    // The run: rage spots 1 to the last in turn, then the rage ends there and the boxes lying on their spots leave.
    const auto rage = f.d->LevelBossConfigList[0].BossRageSpotList->Waypoints();
    std::vector<int> legs;
    ASSERT_TRUE(f.harness().RunUntil("the rage end", [&] {
        if (legs.empty() || legs.back() != f.d->RageWaypointIndex()) legs.push_back(f.d->RageWaypointIndex());
        return f.Logged("dungeon4 rage: end") > 0;
    }));
    std::vector<int> expected;
    for (int i = 1; i < static_cast<int>(rage.size()); ++i) expected.push_back(i);
    expected.push_back(0);  // reset at the end
    EXPECT_EQ(legs, expected);
    EXPECT_EQ(f.d->BossContainer->GetTransform().Position(), rage.back());
    EXPECT_EQ(f.Logged("dungeon4 box: removed"), 4);
    EXPECT_TRUE(f.Boxes().empty());
    EXPECT_EQ(f.d->RageRemainHP(), 3);
    EXPECT_FLOAT_EQ(f.d->BossPointEffector->ForceMagnitude(), 4);
    // Each box puts its colour back once its leaving animation has played.
    EXPECT_EQ(f.d->BoxesOut(), 4);
    f.harness().RunSeconds(0.4);
    EXPECT_EQ(f.d->BoxesOut(), 0);
    EXPECT_EQ(f.d->ColorBag().size(), 4u);
    // Back to normal mode: the hop to spot 0, then the rest.
    ASSERT_TRUE(f.harness().RunUntil("the rest", [&] { return f.d->MoveRemainTime() > 0; }));
    EXPECT_FALSE(f.d->IsRaging());
    EXPECT_EQ(f.Animation(), "Idle");
    EXPECT_EQ(f.d->BossContainer->GetTransform().Position(), f.shipped.BossSpotList->Waypoints()[0]);
}

TEST(Dungeon4Modes, ARageHitHurtsOnlyAColouredBallAndTheRageColourStuns) {
    struct Case {
        const char* name;
        int colour;  // -1: the rage colour; -2: another colour
        int hpBefore;
        int hpAfter;
        bool stunned;
        bool invincible;
    };
    const Case cases[] = {
        {"the rage colour", -1, 60, 50, true, true},
        {"the rage colour to 0", -1, 10, 0, false, true},
        {"another colour", -2, 60, 57, false, true},
        {"uncoloured", 0, 60, 60, false, false},
    };
    for (const Case& c : cases) {
        ColourFight f;
        f.Start(f.Config());
        f.harness().RunSeconds(2.6);  // past the drop's 1.2 s
        ASSERT_TRUE(f.d->IsRaging()) << c.name;
        f.runtime().SetDungeonBossHP(c.hpBefore);
        const int rage = f.d->RageColor();
        const int colour = c.colour == -1 ? rage : c.colour == -2 ? rage % 3 + 1 : c.colour;
        f.rules().ApplyPowerUp(kvx::PowerUpType::Color, colour == 0 ? 2 : colour, 1);
        const auto lying = f.Boxes().size();
        f.d->Dungeon4BossTakeDamage(colour, {});
        EXPECT_EQ(f.Hp(), c.hpAfter) << c.name;
        // Every contact takes the ball's colour.
        EXPECT_EQ(f.PowerUp().ReferenceId(), 0) << c.name;
        EXPECT_EQ(f.PowerUp().StackCount(), 0) << c.name;
        EXPECT_EQ(f.d->InvincibleTime() > 0, c.invincible) << c.name;
        EXPECT_EQ(f.d->StunnedRemainTime() > 0, c.stunned) << c.name;
        EXPECT_EQ(f.d->IsRaging(), !c.stunned) << c.name;
        if (c.stunned) {
            EXPECT_FLOAT_EQ(f.d->StunnedRemainTime(), 2) << c.name;
            EXPECT_EQ(f.Animation(), "RageToStunned" + std::to_string(rage)) << c.name;
            EXPECT_EQ(f.Logged("dungeon4 box: removed"), static_cast<long>(lying)) << c.name;
            EXPECT_TRUE(f.Boxes().empty()) << c.name;
            EXPECT_EQ(f.d->RageRemainHP(), 3) << c.name;
        } else {
            EXPECT_EQ(f.Logged("dungeon4 rage: end"), 0) << c.name;
        }
        EXPECT_TRUE(f.Logged(fmt::format("dungeon4 hit: ball colour {}, mode rage, damage {}", colour,
                                          c.hpBefore == c.hpAfter ? "ignored" : std::to_string(c.hpBefore - c.hpAfter))))
            << c.name;
    }
}

TEST(Dungeon4Modes, TheStunEndsAfterItsTimeAndTheBossHopsBackToSpotZero) {
    ColourFight f;
    Dungeon4BossConfig c = f.Config();
    c.StunnedDuration = 5;
    f.Start(c);
    f.harness().RunSeconds(2.6);
    f.d->Dungeon4BossTakeDamage(f.d->RageColor(), {});
    const engine::Vec3 hitAt = f.d->BossContainer->GetTransform().Position();
    f.harness().RunSeconds(1);
    EXPECT_EQ(f.Animation(), "Stunned");
    EXPECT_EQ(f.d->BossContainer->GetTransform().Position(), hitAt);
    // Hits on a stunned boss deal damage but neither count down nor drop a box.
    f.HitAfterCooldown(0);
    EXPECT_EQ(f.Hp(), 49);
    f.HitAfterCooldown(2);
    EXPECT_EQ(f.Hp(), 46);
    EXPECT_EQ(f.d->RageRemainHP(), 3);
    EXPECT_EQ(f.Logged("dungeon4 box: drop"), 4);
    EXPECT_EQ(f.Logged("mode stunned, damage 1"), 1);
    f.RunUntilLogged("dungeon4 stun: end");
    ASSERT_TRUE(f.harness().RunUntil("the rest", [&] { return f.d->MoveRemainTime() > 0; }));
    EXPECT_EQ(f.d->BossContainer->GetTransform().Position(), f.shipped.BossSpotList->Waypoints()[0]);
    EXPECT_EQ(f.d->WaypointIndex(), 0);
}

TEST(Dungeon4Modes, AStunThatRunsOutAfterTheDefeatLeavesTheBossWhereItFell) {
    ColourFight f;
    f.Start(f.Config());
    f.harness().RunSeconds(2.6);
    f.d->Dungeon4BossTakeDamage(f.d->RageColor(), {});
    ASSERT_GT(f.d->StunnedRemainTime(), 0);
    f.d->PlayBossDefeatAnimation(nullptr);
    const engine::Vec3 fell = f.d->BossContainer->GetTransform().Position();
    f.harness().RunSeconds(5);
    EXPECT_EQ(f.Logged("dungeon4 stun: end"), 1);
    EXPECT_EQ(f.Animation(), "Defeat");
    EXPECT_EQ(f.d->BossContainer->GetTransform().Position(), fell);
    EXPECT_EQ(f.Logged("dungeon4 hop:"), 0);
}

TEST(Dungeon4Modes, TheCountDownStartsARageOnlyAtExactlyZero) {
    {
        // 3 of 1: the first two counted hits drop a box each, the third starts the rage.
        ColourFight f;
        f.Start(f.Config());
        f.RunToNormalMode();
        const long drops = f.Logged("dungeon4 box: drop");
        f.d->Dungeon4BossTakeDamage(0, {});
        EXPECT_EQ(f.d->RageRemainHP(), 2);
        EXPECT_EQ(f.Animation(), "Drop");
        f.HitAfterCooldown(0);
        EXPECT_EQ(f.d->RageRemainHP(), 1);
        EXPECT_EQ(f.Logged("dungeon4 box: drop"), drops + 2);
        // A hit within the invincibility is ignored, but takes the colour.
        f.harness().RunSeconds(0.5);
        f.rules().ApplyPowerUp(kvx::PowerUpType::Color, 3, 1);
        f.d->Dungeon4BossTakeDamage(3, {});
        EXPECT_EQ(f.PowerUp().ReferenceId(), 0);
        EXPECT_EQ(f.d->RageRemainHP(), 1);
        EXPECT_EQ(f.Hp(), 58);
        f.HitAfterCooldown(2);  // a coloured ball: wrong-colour damage, counted as a normal hit
        EXPECT_EQ(f.d->RageRemainHP(), 0);
        EXPECT_EQ(f.Hp(), 55);
        EXPECT_EQ(f.Logged("dungeon4 box: drop"), drops + 2);
        f.RunUntilLogged("dungeon4 rage: start", 2);
        EXPECT_TRUE(f.d->IsRaging());
    }
    {
        // 5 of 2: 5, 3, 1, -1 and no further rage; every hit drops a box until the spots are full.
        ColourFight f;
        Dungeon4BossConfig c = f.Config();
        c.RageRequireHP = 5;
        c.NormalHitDamage = 2;
        f.Start(c);
        f.RunToNormalMode();
        const long drops = f.Logged("dungeon4 box: drop");
        std::vector<int> counts;
        for (int hit = 0; hit < 5; ++hit) {
            f.HitAfterCooldown(0);
            counts.push_back(f.d->RageRemainHP());
        }
        EXPECT_EQ(counts, (std::vector<int>{3, 1, -1, -3, -5}));
        // Four spots: the fifth hit finds every spot taken and drops nothing.
        EXPECT_EQ(f.Logged("dungeon4 box: drop"), drops + 4);
        EXPECT_EQ(f.Boxes().size(), 4u);
        f.harness().RunSeconds(2);
        EXPECT_EQ(f.Logged("dungeon4 rage: start"), 1);
        EXPECT_FALSE(f.d->IsRaging());
    }
}

TEST(Dungeon4Moves, AHopArcsByItsHeightWithTheColliderOffAndOnAtArrival) {
    // Spot 0 above the others: the first hop goes down (power 1), the one back up (0.8).
    ColourFight f;
    Dungeon4BossConfig c = f.Config();
    c.BossSpotList = &f.Path({{0, 2, 0}, {-1, 0.5f, 0}, {-1.5f, 0.5f, 0}, {1, 0.5f, 0}, {1.5f, 0.5f, 0}});
    c.MinWaitTime = c.MaxWaitTime = 0.5f;
    c.NormalSpeed = 1;
    f.Start(c);
    f.RunToNormalMode(false);
    const auto peak = [&] {
        float top = 0;
        const long hops = f.Logged("dungeon4 hop:");
        EXPECT_TRUE(f.harness().RunUntil("a hop", [&] { return f.Logged("dungeon4 hop:") > hops; }));
        EXPECT_EQ(f.Animation(), "Jump");
        EXPECT_FALSE(f.d->BossCollider->Enabled());
        EXPECT_TRUE(f.harness().RunUntil("the arrival", [&] {
            top = std::max(top, f.d->BossAnimator->GetTransform().LocalPosition().y);
            return f.d->MoveRemainTime() > 0;
        }));
        EXPECT_TRUE(f.d->BossCollider->Enabled());
        EXPECT_EQ(f.Animation(), "Idle");
        return top;
    };
    EXPECT_NEAR(peak(), 1.0f, 0.05f);
    EXPECT_NE(f.d->WaypointIndex(), 0);
    // From spots 1 to 4: back to 0 (up) or to the partner (level): 0.8 either way.
    EXPECT_NEAR(peak(), 0.8f, 0.05f);
}

TEST(Dungeon4Moves, TheBossIsDrawnOverTheBallWhileItHopsOrWhenTheBallIsAboveIt) {
    ColourFight f;
    f.Start(f.Config());
    f.RunToNormalMode();
    auto& ball = f.ball().GetTransform();
    const int b = f.controller().DungeonBall->BallSprite->SortingOrder();
    const float bossY = f.d->BossAnimator->GetTransform().Position().y;
    auto* look = f.d->BossAnimator->GetGameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    struct Case {
        float above;
        bool jump;
        int order;
    };
    for (const Case& c : {Case{0.1f, false, b + 2}, Case{0.5f, false, b + 2}, Case{0.05f, false, b - 3},
                          Case{-1, false, b - 3}, Case{-1, true, b + 2}}) {
        ball.SetPosition({0, bossY + c.above, 0});
        f.d->BossAnimator->PlayAnimation(c.jump ? "Jump" : "Idle", true);
        f.harness().RunFrames(1);
        EXPECT_EQ(f.d->BossAnimator->GetSortingOrder(), c.order) << c.above << " " << c.jump;
        // The skeleton's sprite look is drawn at the skeleton's order.
        EXPECT_EQ(look->SortingOrder(), c.order) << c.above << " " << c.jump;
    }
    // Without a ball the order stays.
    f.controller().DungeonBall = nullptr;
    ball.SetPosition({0, bossY + 1, 0});
    f.d->BossAnimator->PlayAnimation("Idle", true);
    f.harness().RunFrames(1);
    EXPECT_EQ(f.d->BossAnimator->GetSortingOrder(), b + 2);
}

TEST(Dungeon4Boxes, ABallTakesTheColourOfTheBoxItEntersAndTheBoxPutsItBack) {
    ColourFight f;
    f.Start(f.Config());
    f.harness().RunSeconds(1.35);
    auto boxes = f.Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    // In flight: no collider, drawn by the height of its spot; lying: the collider on, under the ball.
    const int b = f.controller().DungeonBall->BallSprite->SortingOrder();
    EXPECT_FALSE(boxes[0]->IsLying());
    f.harness().RunSeconds(0.45);
    for (auto* box : boxes) {
        EXPECT_TRUE(box->IsLying());
        EXPECT_EQ(box->ColorBoxAnimator->GetSortingOrder(), b - 5);
        EXPECT_EQ(box->ColorBoxAnimator->CurrentAnimation.value_or(""), "Loop");
    }
    Dungeon4ColorBox* first = boxes[0];
    Dungeon4ColorBox* second = boxes[1];
    first->OnTriggerEnter2D(f.ball());
    EXPECT_EQ(f.PowerUp().PowerUpType(), kvx::PowerUpType::Color);
    EXPECT_EQ(f.PowerUp().ReferenceId(), first->Color());
    EXPECT_EQ(f.PowerUp().StackCount(), 1);
    EXPECT_EQ(first->ColorBoxAnimator->CurrentAnimation.value_or(""), "TransitionOut2");
    EXPECT_FALSE(first->IsLying());
    // A second box replaces the colour and raises the stack to 2.
    second->OnTriggerEnter2D(f.ball());
    EXPECT_EQ(f.PowerUp().ReferenceId(), second->Color());
    EXPECT_EQ(f.PowerUp().StackCount(), 2);
    // The colours come back once the leaving animations have played; the spots are empty then.
    EXPECT_TRUE(f.d->ColorBag().empty());
    f.harness().RunSeconds(0.35);
    EXPECT_EQ(f.d->ColorBag().size(), 2u);
    EXPECT_EQ(f.Boxes().size(), 2u);
    EXPECT_EQ(f.Logged("dungeon4 box: collected"), 2);
    // Every box line keeps boxes out + bag at the bag's size.
    for (const auto& text : f.harness().Log().Texts()) {
        if (text.find("dungeon4 box: drop") == std::string::npos && text.find("dungeon4 box: returned") == std::string::npos)
            continue;
        int out = 0, bag = 0;
        ASSERT_EQ(std::sscanf(text.c_str() + text.find(", out "), ", out %d, bag %d", &out, &bag), 2) << text;
        EXPECT_EQ(out + bag, 4) << text;
    }
}

TEST(Dungeon4Boxes, ABoxStillFlyingAtTheRageEndLandsAndStaysCollectable) {
    // A rage path of one spot ends the rage right after the drop's 1.2 s of real time; with game time at a
    // quarter the boxes (0.4 s of game time) are still in the air then.
    ColourFight f;
    Dungeon4BossConfig c = f.Config();
    c.BossRageSpotList = &f.Path({{0, 2, 0}});
    c.ColorList = {1, 1, 2, 3, 2};
    f.Start(c);
    f.harness().RunSeconds(1.32);
    const auto flying = f.Boxes();
    ASSERT_EQ(flying.size(), 4u);
    f.harness().GetClock().SetTimeScale(0.25f);
    f.RunUntilLogged("dungeon4 rage: end");
    EXPECT_FALSE(flying[0]->IsLying());
    EXPECT_EQ(f.Logged("dungeon4 box: removed"), 0);
    // The map has forgotten them: every spot counts as empty.
    EXPECT_TRUE(f.Boxes().empty());
    EXPECT_EQ(f.d->BoxesOut(), 4);
    f.harness().GetClock().SetTimeScale(1);
    f.harness().RunSeconds(1);
    for (auto* box : flying) EXPECT_TRUE(box->IsLying());
    flying[0]->OnTriggerEnter2D(f.ball());
    EXPECT_EQ(f.PowerUp().ReferenceId(), flying[0]->Color());
    // Its spot may take another box: a normal hit drops the fifth colour.
    ASSERT_TRUE(f.harness().RunUntil("the rest", [&] { return f.d->MoveRemainTime() > 0; }));
    f.d->Dungeon4BossTakeDamage(0, {});
    EXPECT_EQ(f.Boxes().size(), 1u);
    EXPECT_EQ(f.d->BoxesOut(), 4);  // the collected one has gone, the fifth is out
    EXPECT_EQ(f.d->ColorBag().size(), 1u);
}

TEST(Dungeon4Boxes, AColourlessBoxLeavesWithAWarningAndPutsItsZeroBack) {
    ColourFight f;
    f.Start(f.Config());
    f.harness().RunSeconds(1.8);
    Dungeon4ColorBox* box = f.Boxes().at(0);
    box->Init(f.d, 0);
    f.d->Despawn(*box);
    EXPECT_TRUE(f.harness().LogContains("color box color is 0"));
    EXPECT_EQ(f.d->ColorBag(), std::vector<int>{0});
    EXPECT_EQ(f.Boxes().size(), 3u);
}

TEST(Dungeon4Relay, ABossContactShowsThePlainImpactPlaysTheHitAndPassesTheBallsColour) {
    for (int colour : {0, 2}) {
        ColourFight f;
        f.Start(f.Config());
        f.harness().RunSeconds(2.6);
        if (colour > 0) f.rules().ApplyPowerUp(kvx::PowerUpType::Color, colour, 2);
        auto& relay = *f.d->BossCollider->GetGameObject().GetComponent<kvx::RefDungeon4BossTakeDamage>();
        relay.OnCollisionEnter2D(f.ball());
        EXPECT_EQ(f.Sounds("play SFX_boss_hit 1"), 1) << colour;
        EXPECT_EQ(f.views->ActiveWorldPoolManager->Pool()->InstanceCount(kvx::DungeonBallImpact::kTemplate), 1) << colour;
        EXPECT_TRUE(f.Logged(fmt::format("dungeon4 hit: ball colour {}, mode rage", colour))) << colour;
        EXPECT_EQ(f.PowerUp().StackCount(), 0) << colour;
    }
}

TEST(Dungeon4Records, RecordsThatCannotBeFoughtAreWarnedOfAndTheFightGoesOn) {
    struct Case {
        const char* name;
        std::function<void(ColourFight&, std::vector<Dungeon4BossConfig>&)> edit;
        const char* warning;
        std::function<void(ColourFight&)> then;
    };
    const Case cases[] = {
        {"no record", [](ColourFight&, std::vector<Dungeon4BossConfig>& list) { list.clear(); },
         "LevelBossConfigList: no record for level 1",
         [](ColourFight& f) {
             // Defaults: no colour, so normal mode; no spots, so hops in place; no box spots.
             EXPECT_FALSE(f.d->IsRaging());
             f.harness().RunSeconds(5);
             EXPECT_EQ(f.Logged("dungeon4 rage: start"), 0);
         }},
        {"one rage spot",
         [](ColourFight& f, std::vector<Dungeon4BossConfig>& list) { list[0].BossRageSpotList = &f.Path({{1, 1, 0}}); },
         "BossRageSpotList: 1 spots",
         [](ColourFight& f) {
             f.RunUntilLogged("dungeon4 rage: end");
             EXPECT_EQ(f.d->BossContainer->GetTransform().Position(), (engine::Vec3{1, 1, 0}));
         }},
        {"no rage spot",
         [](ColourFight& f, std::vector<Dungeon4BossConfig>& list) { list[0].BossRageSpotList = &f.Path({}); },
         "BossRageSpotList: 0 spots",
         [](ColourFight& f) {
             const engine::Vec3 scene = f.d->BossContainer->GetTransform().Position();
             f.RunUntilLogged("dungeon4 rage: end");
             EXPECT_EQ(f.d->BossContainer->GetTransform().Position(), scene);
         }},
        {"no colour", [](ColourFight&, std::vector<Dungeon4BossConfig>& list) { list[0].ColorList.clear(); },
         "ColorList: no colour",
         [](ColourFight& f) {
             EXPECT_FALSE(f.d->IsRaging());
             EXPECT_TRUE(f.d->BossColors().empty());
             ASSERT_TRUE(f.harness().RunUntil("the rest", [&] { return f.d->MoveRemainTime() > 0; }));
             for (int hit = 0; hit < 4; ++hit) f.HitAfterCooldown(0);
             EXPECT_EQ(f.Hp(), 56);
             EXPECT_EQ(f.Logged("dungeon4 rage: start"), 0);
             EXPECT_TRUE(f.Logged("the colour bag is empty; no box is dropped"));
         }},
        {"speed 0",
         [](ColourFight&, std::vector<Dungeon4BossConfig>& list) { list[0].RageSpeed = list[0].NormalSpeed = 0; },
         "RageSpeed: 0 is not above 0",
         [](ColourFight& f) {
             // The whole run completes at once after the drop's 1.2 s.
             f.harness().RunSeconds(2.6);
             EXPECT_EQ(f.Logged("dungeon4 rage: end"), 1);
         }},
        {"a missing walk spot",
         [](ColourFight& f, std::vector<Dungeon4BossConfig>& list) {
             list[0].BossSpotList = &f.Path({{0, 1, 0}, {1, 1, 0}});
             list[0].MinWaitTime = list[0].MaxWaitTime = 0.2f;
         },
         "BossSpotList: 2 spots, the walk of level 1 needs 5",
         [](ColourFight& f) {
             f.RunToNormalMode();
             f.RunUntilLogged("dungeon4 hop:", 6);
             ASSERT_TRUE(f.harness().RunUntil("the rest", [&] { return f.d->MoveRemainTime() > 0; }));
             // Only spots 0 and 1 exist: a step to 2, 3 or 4 hops in place.
             const auto p = f.d->BossContainer->GetTransform().Position();
             EXPECT_TRUE(p == (engine::Vec3{0, 1, 0}) || p == (engine::Vec3{1, 1, 0}));
             EXPECT_LE(f.d->WaypointIndex(), 1);
         }},
        {"a small bag",
         [](ColourFight&, std::vector<Dungeon4BossConfig>& list) { list[0].ColorList = {1, 2, 3}; },
         "ColorList: 3 colours for 4 box spots",
         [](ColourFight& f) {
             // The fourth spot stays empty: the drop stops with a warning.
             f.harness().RunSeconds(1.35);
             EXPECT_EQ(f.Boxes().size(), 3u);
             EXPECT_EQ(f.Logged("the colour bag is empty; no box is dropped"), 1);
         }},
    };
    for (const Case& c : cases) {
        ColourFight f;
        std::vector<Dungeon4BossConfig> list{f.Config()};
        c.edit(f, list);
        f.d->LevelBossConfigList = list;
        f.d->Init(&f.controller(), 1);
        EXPECT_TRUE(f.Logged(std::string("Dungeon4 (map 1, level 1): ") + c.warning)) << c.name;
        f.d->PlayBossIntroAnimation(nullptr);
        f.d->StartDungeon();
        f.controller().DisableBall();
        c.then(f);
    }
}

TEST(Dungeon4Records, ProblemsNameTheFieldForEachRuleOfTheContent) {
    ColourFight f;
    struct Case {
        std::function<void(Dungeon4BossConfig&)> edit;
        int level;
        const char* problem;
    };
    const Case cases[] = {
        {[](Dungeon4BossConfig& c) { c.ColorList = {1, 1, 3, 3}; }, 1, "ColorList: colour 2 is not in the bag"},
        {[](Dungeon4BossConfig& c) { c.ColorList = {1, 2, 3, 4}; }, 1, "ColorList: colour 4 is not 1 to 3"},
        {[](Dungeon4BossConfig& c) { c.NormalForce = 0; }, 1, "NormalForce: 0 is not above 0"},
        {[](Dungeon4BossConfig& c) { c.MinWaitTime = 3; c.MaxWaitTime = 2; }, 1, "MinWaitTime: 3 is above MaxWaitTime 2"},
        {[](Dungeon4BossConfig& c) { c.RageRequireHP = 5; c.NormalHitDamage = 2; }, 1,
         "RageRequireHP: 5 is not a positive multiple of NormalHitDamage 2"},
        {[](Dungeon4BossConfig& c) { c.RageRequireHP = 0; }, 1, "RageRequireHP: 0 is not a positive multiple"},
        {[](Dungeon4BossConfig& c) { c.WrongColorHitDamage = 0; }, 1, "WrongColorHitDamage: 0 is not above 0"},
        {[](Dungeon4BossConfig& c) { c.StunnedDuration = 0; }, 1, "StunnedDuration: 0 is not above 0"},
        {[](Dungeon4BossConfig&) {}, 3, "BossSpotList: 5 spots, the walk of level 3 needs 8"},
        {[&](Dungeon4BossConfig& c) { c.BossRageSpotList = &f.Path({{0, 1, 0}}); }, 1,
         "BossRageSpotList: 1 spots, a rage runs along at least 2"},
    };
    EXPECT_TRUE(kvx::Dungeon4Problems(1, &f.shipped).empty());
    for (const Case& c : cases) {
        Dungeon4BossConfig config = f.Config();
        c.edit(config);
        const auto problems = kvx::Dungeon4Problems(c.level, &config);
        ASSERT_EQ(problems.size(), 1u) << c.problem << ": " << (problems.empty() ? "" : problems.back());
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

}  // namespace
}  // namespace dungeontest
