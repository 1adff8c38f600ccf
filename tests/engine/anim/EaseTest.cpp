/*
 * Checks the easing curves by value, at their ends and by name. A table compares Evaluate with
 * known results at a quarter, half and three quarters of the way. A loop over the enum then holds
 * each curve to exactly 0 and 1 at its ends, clamps input beyond them, and takes its name through
 * ToString and ParseEase and back.
 */
#include "engine/anim/Ease.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    // Handed to Evaluate in each row, though the table varies it only for the Back curves. InBack
    // with 0.8 at 0.25 gives 0.0625 * (1.8 * 0.25 - 0.8) = -0.021875.
    float overshoot;
    float at25, at50, at75;
};

// Reference values of the standard curves at fixed points.
TEST(Ease, ReferenceTable) {
    const float s = engine::kDefaultOvershoot;
    const EaseCase cases[] = {
        {Ease::Linear, s, 0.25f, 0.5f, 0.75f},
        {Ease::InQuad, s, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, s, 0.4375f, 0.75f, 0.9375f},
        {Ease::InOutQuad, s, 0.125f, 0.5f, 0.875f},
        {Ease::InCubic, s, 0.015625f, 0.125f, 0.421875f},
        {Ease::OutCubic, s, 0.578125f, 0.875f, 0.984375f},
        {Ease::InSine, s, 0.076120f, 0.292893f, 0.617317f},
        {Ease::OutSine, s, 0.382683f, 0.707107f, 0.923880f},
        {Ease::InCirc, s, 0.031754f, 0.133975f, 0.338562f},
        {Ease::OutCirc, s, 0.661438f, 0.866025f, 0.968246f},
        {Ease::InBack, s, -0.064137f, -0.087698f, 0.182590f},
        {Ease::OutBack, s, 0.817410f, 1.087697f, 1.064137f},
        {Ease::InOutBack, s, -0.099682f, 0.5f, 1.099682f},
        {Ease::OutBack, 1.5f, 0.789062f, 1.0625f, 1.054688f},
        {Ease::InBack, 0.8f, -0.021875f, 0.025f, 0.309375f},
        {Ease::InOutBack, 2.0f, -0.128125f, 0.5f, 1.128125f},
        {Ease::OutBounce, s, 0.472656f, 0.765625f, 0.972656f},
        {Ease::InBounce, s, 0.027344f, 0.234375f, 0.527344f},
        {Ease::OutExpo, s, 0.823223f, 0.96875f, 0.994476f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::ToString(c.ease)) + " overshoot " + std::to_string(c.overshoot));
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.25f, c.overshoot), c.at25, 1e-5f);
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f, c.overshoot), c.at50, 1e-5f);
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.75f, c.overshoot), c.at75, 1e-5f);
    }
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndIsNamed) {
    // Counts through the enum by value, so the curves must run from 0 without gaps and InOutBounce
    // must stay last; one added after it would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(engine::ToString(ease)));
        EXPECT_EQ(engine::Evaluate(ease, 0), 0);
        // Compared exactly, so a rounding error left at the end of a curve fails.
        EXPECT_EQ(engine::Evaluate(ease, 1), 1);
        EXPECT_EQ(engine::Evaluate(ease, -0.5f), 0);  // clamped
        EXPECT_EQ(engine::Evaluate(ease, 2), 1);
        EXPECT_EQ(engine::ParseEase(engine::ToString(ease)), ease);
    }
    // Names are matched by case, and an unknown or empty one gives no value.
    EXPECT_FALSE(engine::ParseEase("outquad").has_value());
    EXPECT_FALSE(engine::ParseEase("").has_value());
}

}  // namespace
