// The ball's buff: what it plays for each power-up, on its own and on the ball as the rules change it.
#include "screens/dungeons/DungeonWorld.h"

#include "framework/Constants.h"

#include <string>
#include <vector>

namespace dungeontest {
namespace {

using kvx::PowerUpType;

// BuffAnimations gets all it needs as arguments, so the table runs without a world or a ball. The
// animations it returns are played in order, typically a transition followed by the loop it leads
// to.
TEST(DungeonBuff, EachRowOfTheBuffTable) {
    struct Row {
        PowerUpType type;
        int stack, reference;
        const char* current;
        std::vector<std::string_view> plays;
    };
    // The animation now playing decides as much as the stack. At stack 1, "None" gives
    // "TransitionIn" then "Loop", while "Loop2" goes straight to "Loop". For a colour the
    // reference picks the number, 1 to 3, and 4 plays nothing. At a stack of 0 or less the playing
    // animation picks the way out instead: "ColorTransitionIn1" with reference 0 still gives
    // "ColorTransitionOut1".
    const std::vector<Row> rows{
        {PowerUpType::DoubleDamage, 2, 0, "Loop", {"TransitionIn2", "Loop2"}},
        {PowerUpType::DoubleDamage, 2, 0, "None", {"Loop2"}},
        {PowerUpType::DoubleDamage, 1, 0, "None", {"TransitionIn", "Loop"}},
        {PowerUpType::DoubleDamage, 1, 0, "Loop2", {"Loop"}},
        {PowerUpType::DoubleDamage, 1, 0, "", {"Loop"}},
        {PowerUpType::DoubleDamage, 0, 0, "Loop", {"TransitionOut", "None"}},
        {PowerUpType::DoubleDamage, 0, 0, "Loop2", {"TransitionOut2", "None"}},
        {PowerUpType::DoubleDamage, 0, 0, "TransitionIn", {"None"}},
        {PowerUpType::DoubleDamage, 3, 0, "Loop", {}},
        {PowerUpType::Color, 1, 1, "None", {"ColorTransitionIn1", "ColorLoop1"}},
        {PowerUpType::Color, 2, 2, "ColorLoop1", {"ColorTransitionIn2", "ColorLoop2"}},
        {PowerUpType::Color, 1, 3, "", {"ColorTransitionIn3", "ColorLoop3"}},
        {PowerUpType::Color, 2, 1, "ColorLoop1", {}},
        {PowerUpType::Color, 1, 4, "None", {}},
        {PowerUpType::Color, 0, 0, "ColorTransitionIn1", {"ColorTransitionOut1", "None"}},
        {PowerUpType::Color, 0, 2, "ColorLoop2", {"ColorTransitionOut2", "None"}},
        {PowerUpType::Color, -1, 0, "ColorLoop3", {"ColorTransitionOut3", "None"}},
        {PowerUpType::Color, 0, 0, "None", {}},
        {PowerUpType::None, 1, 1, "Loop", {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(kvx::DungeonBall::BuffAnimations(r.type, r.stack, r.reference, r.current), r.plays)
            << static_cast<int>(r.type) << " stack " << r.stack << " reference " << r.reference << " from \""
            << r.current << "\"";
}

struct OnTheBall : DungeonWorld {
    // The ball is still appearing after these two frames, and its buff already follows the rules
    // by then.
    OnTheBall() {
        LoadDungeon(kSandboxScene);
        harness().RunFrames(2);
    }
    kvx::BallBuffAnimator& buff() { return *controller().DungeonBall->BallBuff; }
    // "nothing" means that no animation has been played yet, which differs from "None", an
    // animation of its own.
    std::string Shows() { return buff().CurrentAnimation.value_or("nothing"); }
};

TEST(DungeonBuff, TheBallShowsThePowerUpAsTheRulesChangeItAndDoesNotRestartALoopingColour) {
    OnTheBall d;
    EXPECT_EQ(d.Shows(), "nothing") << "bound with no power-up";
    d.rules().ApplyPowerUp(PowerUpType::DoubleDamage, 0, 1);
    EXPECT_EQ(d.Shows(), "Loop");
    d.rules().ResetPowerUp();
    EXPECT_EQ(d.Shows(), "TransitionOut");
    d.harness().RunSeconds(0.4);
    EXPECT_EQ(d.Shows(), "None") << "queued after the transition";
    d.rules().ApplyPowerUp(PowerUpType::DoubleDamage, 0, 1);
    // The same power-up went straight to "Loop" on the fresh buff; from "None" it plays its
    // transition first.
    EXPECT_EQ(d.Shows(), "TransitionIn");
    d.harness().RunSeconds(0.4);
    EXPECT_EQ(d.Shows(), "Loop");
    d.rules().ApplyPowerUp(PowerUpType::DoubleDamage, 0, 1);
    EXPECT_EQ(d.Shows(), "TransitionIn2");
    // Two power-ups since the reset make a stack of 2, and GetStackCount reads one higher.
    EXPECT_EQ(d.controller().DungeonBall->GetStackCount(), 3);

    d.rules().ResetPowerUp();
    // The wait lets the transition out end in "None", so the colour starts from rest.
    d.harness().RunSeconds(0.4);
    d.rules().ApplyPowerUp(PowerUpType::Color, 2, 1);
    EXPECT_EQ(d.Shows(), "ColorTransitionIn2");
    EXPECT_EQ(d.controller().DungeonBall->GetReferenceId(), 2);
    d.harness().RunSeconds(0.4);
    EXPECT_EQ(d.Shows(), "ColorLoop2");
    d.rules().ApplyPowerUp(PowerUpType::Color, 2, 1);
    EXPECT_EQ(d.Shows(), "ColorLoop2") << "no restart while that colour loops";
}

TEST(DungeonBuff, ADrainedBallWithAPowerUpComesBackShowingItGoneAndTheBuffStaysUpright) {
    OnTheBall d;
    // The appearance takes 1.5 s, so the ball is live when it gets its power-up.
    d.harness().RunSeconds(1.6);  // released
    d.rules().ApplyPowerUp(PowerUpType::DoubleDamage, 0, 1);
    d.harness().RunSeconds(0.4);
    ASSERT_EQ(d.Shows(), "Loop");
    // The old ball's "Loop" has to survive the respawn, because the stack-0 row chooses
    // "TransitionOut" from it.
    d.controller().BallReachBottomZone(true);
    EXPECT_EQ(d.rules().UserPowerUp->StackCount(), 0);
    EXPECT_EQ(d.rules().UserPowerUp->ReferenceId(), 0);
    EXPECT_EQ(d.Shows(), "TransitionOut") << "the stack-0 row from \"Loop\"";
    d.harness().RunSeconds(0.4);
    EXPECT_EQ(d.Shows(), "None");
    // The despawn released the old binding: one subscription, of the new one.
    EXPECT_EQ(d.controller().DungeonBall->DisposableCount(), 1u);

    d.ball().GetTransform().SetEulerAngles({0, 0, 120});
    // The buff is turned back during a frame's update, so the angle is only right after one has
    // run.
    d.harness().RunFrames(1);
    EXPECT_NEAR(d.buff().GetTransform().EulerAngles().z, 0, 1e-3);
}

}  // namespace
}  // namespace dungeontest
