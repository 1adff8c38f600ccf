// The hit relays of the sandbox boss (its target and posts), the impacts they show and the contact rule.
#include "screens/dungeons/DungeonWorld.h"

#include "framework/Constants.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/DungeonBottomZone.h"
#include "screens/dungeons/RefBossTakeDamage.h"
#include "screens/dungeons/RefObstacleTakeDamage.h"

#include <string>
#include <vector>

namespace dungeontest {
namespace {

// A boss view that records what reaches it, and how many impacts had been shown by then.
class RecordingBoss : public kvx::DungeonView {
public:
    // The hit is recorded and then passed to the real boss view, so hit points still fall.
    // ObstacleTakeDamage below only records and does not call the base.
    void BossTakeDamage(int damage, engine::Vec3 position) override {
        calls.push_back("boss " + std::to_string(damage));
        kvx::DungeonView::BossTakeDamage(damage, position);
    }
    void ObstacleTakeDamage(int index, int damage) override {
        // The instance count is read at the moment of the call, which turns the order of report
        // and impact into something a test can compare: "after 0 impacts" means that the report
        // came first.
        calls.push_back("obstacle " + std::to_string(index) + " " + std::to_string(damage) + " after " +
                        std::to_string(pool->InstanceCount(kvx::DungeonBallImpact::kTemplate)) + " impacts");
    }
    std::vector<std::string> calls;
    // Not owned, and null until Record sets it; ObstacleTakeDamage reads it, so a recorder needs
    // its pool before a post is hit.
    engine::ObjectPool* pool = nullptr;
};

// The first ball released and frozen where it is, so that only the contacts a test makes happen.
struct Relays : DungeonWorld {
    Relays() {
        LoadDungeon(kSandboxScene);
        // LoadDungeon returns as soon as the fight has started, when the ball is only about to
        // appear. The wait lets it be released before DisableBall freezes it.
        harness().RunSeconds(1.6);
        controller().DisableBall();
    }
    kvx::RefBossTakeDamage& target() { return *harness().Get<kvx::RefBossTakeDamage>("WorldRoot/DungeonBoard/Target"); }
    kvx::RefObstacleTakeDamage& post(int i) {
        return *harness().Get<kvx::RefObstacleTakeDamage>("WorldRoot/DungeonBoard/Post" + std::to_string(i));
    }
    engine::ObjectPool& pool() { return *views->ActiveWorldPoolManager->Pool(); }
    // The active instances of `name` right under the boss view, newest last.
    std::vector<engine::GameObject*> Impacts(std::string_view name) {
        std::vector<engine::GameObject*> out;
        engine::Transform& board = views->DungeonView->GetTransform();
        // Inactive children are skipped because a returned impact is inactive and must not count
        // as shown.
        for (std::size_t i = 0; i < board.ChildCount(); ++i)
            if (auto& child = board.GetChild(i).GetGameObject(); child.Name() == name && child.ActiveSelf())
                out.push_back(&child);
        return out;
    }
    // Adds the recorder beside the scene's own boss view on the same object, so impacts placed
    // under either one share a transform and Impacts still finds them. Only the target and post 1
    // are redirected; the other posts keep the scene's boss.
    RecordingBoss& Record() {
        auto& boss = views->DungeonView->GetGameObject().AddComponent<RecordingBoss>();
        boss.pool = &pool();
        boss.Init(&controller(), 1);
        target().DungeonView = &boss;
        post(1).DungeonView = &boss;
        return boss;
    }
};

TEST(HitRelays, ABossHitDealsTheBallsDamageWithItsImpactAnimationAndSound) {
    struct Case {
        int stack, damage;
        const char* impact;
        const char* animation;
        const char* sound;
    };
    // Damage is one more than the stack. The stack also picks the rest: 0 gives the plain impact
    // and sound, 1 and 2 the power-up ones, and 2 the second animation. With stack 2 the boss goes
    // from 60 to 57.
    const std::vector<Case> cases{{0, 1, "DungeonBallImpact", "TransitionIn", "SFX_boss_hit"},
                                  {1, 2, "DungeonBallPowerUpImpact", "TransitionIn", "SFX_boss_hit_2"},
                                  {2, 3, "DungeonBallPowerUpImpact", "TransitionIn2", "SFX_boss_hit_2"}};
    for (const Case& c : cases) {
        // Each case gets its own world, so that hit points start at 60 and the sound and impact
        // counts start at none.
        Relays d;
        if (c.stack > 0) d.rules().ApplyPowerUp(kvx::PowerUpType::DoubleDamage, 0, c.stack);
        // The handler is called directly while the ball is frozen, which makes this exactly one
        // hit at a known place.
        d.target().OnCollisionEnter2D(d.ball());
        EXPECT_EQ(d.runtime().DungeonBossHP(), 60 - c.damage) << c.stack;
        EXPECT_TRUE(d.harness().LogContains(fmt::format("dungeon boss hit: damage {}, boss hp {}", c.damage, 60 - c.damage)))
            << c.stack;
        EXPECT_EQ(d.Sounds(std::string("play ") + c.sound + " 1"), 1) << c.stack;
        const auto impacts = d.Impacts(c.impact);
        ASSERT_EQ(impacts.size(), 1u) << c.stack;
        EXPECT_EQ(impacts[0]->GetComponent<kvx::TransitionAnimator>()->CurrentAnimation, c.animation) << c.stack;
        const engine::Vec3 at = impacts[0]->GetTransform().Position(), ball = d.ball().GetTransform().Position();
        EXPECT_NEAR(at.x, ball.x, 1e-4) << c.stack;
        EXPECT_NEAR(at.y, ball.y, 1e-4) << c.stack;
        d.harness().RunSeconds(0.5);
        // The pointer from before the wait can still be used, because a played impact goes back to
        // the pool and is not destroyed.
        EXPECT_TRUE(d.pool().IsPooled(*impacts[0])) << c.stack << ": back in the pool once played";
    }
}

TEST(HitRelays, AnObstacleHitIsReportedFirstThenShowsThePlainImpactSilently) {
    Relays d;
    RecordingBoss& boss = d.Record();
    // Stack 2 separates the two choices: an obstacle hit still takes damage 3 and the second
    // animation from the stack, yet shows the plain impact where a boss hit would show the
    // power-up one.
    d.rules().ApplyPowerUp(kvx::PowerUpType::DoubleDamage, 0, 2);
    const long soundsBefore = static_cast<long>(d.harness().Audio().Lines().size());
    d.post(1).OnTriggerEnter2D(d.ball());
    EXPECT_EQ(boss.calls, (std::vector<std::string>{"obstacle 1 3 after 0 impacts"}));
    const auto impacts = d.Impacts("DungeonBallImpact");
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(impacts[0]->GetComponent<kvx::TransitionAnimator>()->CurrentAnimation, "TransitionIn2");
    EXPECT_EQ(static_cast<long>(d.harness().Audio().Lines().size()), soundsBefore) << "no sound";
    EXPECT_TRUE(d.harness().LogContains("dungeon obstacle hit: index 1, damage 3"));
    // The recorder does not forward obstacle hits, so unchanged hit points show that the relay
    // itself takes nothing from the boss.
    EXPECT_EQ(d.runtime().DungeonBossHP(), 60);
}

TEST(HitRelays, OnlyTheDungeonBallCountsWithEveryHandler) {
    Relays d;
    RecordingBoss& boss = d.Record();
    auto& bumper = engine::GameObject::Create("Bumper");
    auto& stray = engine::GameObject::Create("StrayBall");  // named like the ball, without its view
    auto& zone = *d.harness().Get<kvx::DungeonBottomZone>("WorldRoot/SandboxTable/Drain");
    // Five handlers are called for each object. The bumper is dropped silently by its name, while
    // the stray ball passes the name check and is warned of once per handler, which gives the
    // count of 5 below.
    for (engine::GameObject* other : {&bumper, &stray}) {
        d.target().OnCollisionEnter2D(*other);
        d.target().OnTriggerEnter2D(*other);
        d.post(1).OnCollisionEnter2D(*other);
        d.post(1).OnTriggerEnter2D(*other);
        zone.OnTriggerExit2D(*other);
    }
    EXPECT_TRUE(boss.calls.empty());
    EXPECT_EQ(d.pool().InstanceCount(kvx::DungeonBallImpact::kTemplate), 0);
    EXPECT_EQ(d.Logged("dungeon ball drain:"), 0);
    EXPECT_EQ(d.Logged("has no DungeonBall; the contact is ignored"), 5) << "the stray ball, once per handler call";
    EXPECT_EQ(d.Logged("\"Bumper\""), 0);
    // The ball itself, by a trigger entry.
    d.target().OnTriggerEnter2D(d.ball());
    // The same handler that ignored the strangers accepts the real ball, so the empty list above
    // was not caused by a relay that no longer works.
    EXPECT_EQ(boss.calls, (std::vector<std::string>{"boss 1"}));
}

// The pool a hit needs, without its impact: a warning names it and the hit goes on.
TEST(HitRelays, AHitWithoutItsImpactInThePoolStillReachesTheBossWithItsSound) {
    // The scene must be patched before it is loaded, so this test cannot use Relays, whose
    // constructor already loads it.
    DungeonWorld d;
    d.w.package.PatchScene(std::string(kSandboxScene) + ".json", "\"WorldRoot/WorldPool/Templates/DungeonBallImpact\",", "");
    d.LoadDungeon(kSandboxScene);
    d.harness().RunSeconds(1.6);
    auto& target = *d.harness().Get<kvx::RefBossTakeDamage>("WorldRoot/DungeonBoard/Target");
    target.OnCollisionEnter2D(d.ball());
    EXPECT_EQ(d.runtime().DungeonBossHP(), 59);
    EXPECT_EQ(d.Sounds("play SFX_boss_hit 1"), 1);
    EXPECT_TRUE(d.harness().LogContains(
        "RefBossTakeDamage: no impact \"DungeonBallImpact\" in the world pool; the hit goes on without it"));
}

}  // namespace
}  // namespace dungeontest
