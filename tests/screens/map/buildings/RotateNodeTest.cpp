// The rotating blade: its idle and spinning speeds per physics step, the payment per full turn of a spin,
// hits during a spin, the damaged blade, and the coin text of coin rewards only.
#include "screens/map/buildings/KindsWorld.h"

#include "screens/map/buildings/RotateNodeView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using maptest::KindsWorld;

struct Blade {
    // The blade's sprite is attached before Init, so the board sets up a building that already has
    // its blade. Whether the building starts damaged comes from the world: 102 does, 101 does not.
    explicit Blade(int nodeId) : board(w.MakeBoard()), view(w.MakeNode<kvx::RotateNodeView>(board, nodeId, {0, 0})) {
        auto& blade = engine::GameObject::Create("Blade", &view.GetTransform());
        view.RotateBlade = &blade.AddComponent<engine::SpriteRenderer>();
        board.Init(kvx::MapMode::Normal, nullptr);
    }
    // Degrees the blade has turned clockwise over `steps` physics steps.
    float Turned(int steps) {
        const float before = Angle();
        w.RunSteps(steps);
        // The angle falls as the blade turns clockwise. Adding 360 before the remainder handles
        // the wrap: from 10 to 350 gives 10 - 350 + 360 = 20. A full turn reads as 0, so callers
        // keep to less than one turn.
        return std::fmod(before - Angle() + 360.0f, 360.0f);
    }
    float Angle() { return view.RotateBlade->GetTransform().LocalEulerAngles().z; }

    KindsWorld w;
    kvx::MapView& board;
    kvx::RotateNodeView& view;
};

TEST(RotateNode, IdlesAt50DegreesASecondAndASpinPaysThreeTurnsAtFullSpeedAndMaybeOneMoreSlowingDown) {
    Blade b(101);
    EXPECT_EQ(b.view.CurrentSpeed(), 1.0f);
    EXPECT_NEAR(b.Turned(10), 10.0f, 1e-3) << "one degree a step: 50 a second";
    EXPECT_EQ(b.w.Look(b.view), "State1Base");

    b.w.Hit(b.view);
    EXPECT_TRUE(b.view.IsMaxSpeed());
    EXPECT_NEAR(b.Turned(25), 180.0f, 1e-3) << "7.2 degrees a step: a turn a second";
    // The 25 steps above took 0.5 s at 50 steps a second, so this stops 2.95 s into the spin, just
    // before the third turn is complete.
    b.w.harness().RunSeconds(3.0 - 0.5 - 0.05);
    EXPECT_EQ(b.w.Paid(kvx::MoveSource::Blades), 2 * 10);
    // Now 3.05 s into the spin, just past the third turn.
    b.w.harness().RunSeconds(0.1);
    EXPECT_EQ(b.w.Paid(kvx::MoveSource::Blades), 3 * 10) << "three turns in the 3 s at full speed";
    EXPECT_EQ(b.w.CoinTexts(), 3);

    b.w.harness().RunSeconds(2.1);
    EXPECT_FALSE(b.view.IsMaxSpeed());
    const std::int64_t paid = b.w.Paid(kvx::MoveSource::Blades);
    // Whether a fourth turn is completed while slowing down is left open; the amount is kept to
    // check that it no longer changes.
    EXPECT_TRUE(paid == 30 || paid == 40) << paid;
    EXPECT_EQ(b.view.CurrentSpeed(), 1.0f) << "back to its idle speed";
    b.w.harness().RunSeconds(5);
    EXPECT_EQ(b.w.Paid(kvx::MoveSource::Blades), paid) << "an idle blade pays nothing";
    EXPECT_EQ(b.w.Node(101)->CurrentHitCount(), 0) << "never counts hits with the rules";
}

TEST(RotateNode, AHitDuringASpinIsIgnoredAndDoesNotLengthenIt) {
    Blade b(101);
    b.w.Hit(b.view);
    b.w.harness().RunSeconds(2);
    // The scale is compared with its own earlier value, so the test does not assume what the first
    // hit left behind.
    const float scale = b.view.NodeAnimator->GetTransform().LocalScale().x;
    b.w.Hit(b.view);
    b.w.harness().RunFrames(3);
    EXPECT_EQ(b.view.NodeAnimator->GetTransform().LocalScale().x, scale) << "no bounce";
    // A little over 5.1 s after the first hit but only about 3.1 s after the second, so a spin
    // restarted by the second hit would end later than this one.
    b.w.harness().RunSeconds(3.1);
    EXPECT_FALSE(b.view.IsMaxSpeed()) << "the spin of the first hit has ended";
}

TEST(RotateNode, ADamagedBladeIsHiddenAndStandsStill) {
    Blade b(102);
    EXPECT_FALSE(b.view.RotateBlade->GetGameObject().ActiveSelf());
    EXPECT_EQ(b.view.CurrentSpeed(), 0.0f);
    EXPECT_EQ(b.Turned(20), 0.0f);
    EXPECT_EQ(b.w.Look(b.view), "Damaged");
    // The hit goes to the building while it is still damaged; the repair follows only afterwards.
    b.w.Hit(b.view);
    EXPECT_FALSE(b.view.IsMaxSpeed()) << "a damaged building takes no hits";

    // The repair takes effect without a frame being run: the blade is visible at once, and the
    // next ten steps turn it at idle speed.
    b.w.Node(102)->SetNeedRepair(false);
    EXPECT_TRUE(b.view.RotateBlade->GetGameObject().ActiveSelf());
    EXPECT_NEAR(b.Turned(10), 10.0f, 1e-3);
}

TEST(RotateNode, AGemRewardPaysGemsAndShowsNoCoinText) {
    Blade b(103);
    const int gems = b.w.rules().UserData()->UserGem();
    b.w.Hit(b.view);
    // At a turn a second, 1.1 s holds exactly one full turn, hence one payment of 2 gems.
    b.w.harness().RunSeconds(1.1);
    EXPECT_EQ(b.w.rules().UserData()->UserGem(), gems + 2);
    EXPECT_EQ(b.w.Paid(kvx::MoveSource::Blades, kvx::Balance::Gem), 2);
    EXPECT_EQ(b.w.CoinTexts(), 0);
}

TEST(RotateNode, TheBladeTakesTheSpriteOfItsLevelAndTheStealTint) {
    Blade b(101);
    ASSERT_NE(b.view.RotateBlade->GetSprite(), nullptr);
    EXPECT_EQ(b.view.RotateBlade->GetSprite()->name, "101_1_rotate");
    b.w.Node(101)->SetLevel(2);
    // The new level reaches the view through the rules' update, and the sprite has changed when
    // the call returns. Its name is built from the node id and the level.
    b.w.rules().UpdateNodeLevel(b.w.Node(101));
    EXPECT_EQ(b.view.RotateBlade->GetSprite()->name, "101_2_rotate");
    b.view.UpdateStolenAppearance(kvx::BaseNodeView::kStolenColor);
    EXPECT_EQ(b.view.RotateBlade->GetColor(), kvx::BaseNodeView::kStolenColor);
}

}  // namespace
