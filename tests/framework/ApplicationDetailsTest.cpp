/*
 * Checks how version texts become number lists and how details objects are registered and looked
 * up by skin. The registry and the current skin are static state, so the fixture clears them
 * before and after each of its tests; tests that don't touch them use plain TEST. Lookups through
 * the project's class go to the same registry and then narrow the result to the project's own
 * type.
 */
#include "framework/ApplicationDetails.h"
#include "framework/Exceptions.h"
#include "framework/ProjectApplicationDetails.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

using tavro::ApplicationDetails;
using tavro::ApplicationSkin;

class ApplicationDetailsTest : public ::testing::Test {
protected:
    void SetUp() override { ApplicationDetails::ResetForTests(); }
    void TearDown() override { ApplicationDetails::ResetForTests(); }
};

TEST(ApplicationVersion, ReadsDotSeparatedNumbersPaddedToThree) {
    struct Case {
        const char* text;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"1.2", {1, 2, 0}},
        {"", {0, 0, 0}},
        {"2.10.3.7", {2, 10, 3, 7}},
        {"7", {7, 0, 0}},
        {"1.0.12", {1, 0, 12}},
        {" 1 .+2", {1, 2, 0}},
        {"-1.2", {-1, 2, 0}},
        {"2147483647.-2147483648", {2147483647, std::numeric_limits<int>::min(), 0}},
    };
    // Missing parts are filled with zeros up to three, and extra parts are kept. Blanks around a
    // number and a leading sign are accepted.
    for (const auto& c : cases) EXPECT_EQ(ApplicationDetails::GetApplicationVersion(c.text), c.numbers) << c.text;

    // Every part needs a number that fits an int: 2147483648 is one too many, and a part that is
    // empty or only blank is refused.
    for (const char* bad : {"1.x", "1..2", "1.", ".1", "1.2a", "1.2147483648", "99999999999999999999", "-", "1. "})
        EXPECT_THROW(ApplicationDetails::GetApplicationVersion(bad), tavro::FormatException) << bad;

    ApplicationDetails details;
    details.ApplicationVersion = "3.4";
    EXPECT_EQ(details.GetApplicationVersion(), (std::vector<int>{3, 4, 0}));
}

TEST_F(ApplicationDetailsTest, RegistersEachSkinOnceAndServesTheCurrentOne) {
    EXPECT_THROW(ApplicationDetails::CurrentDetails(), tavro::KeyNotFoundException);
    auto details = std::make_shared<kvx::ProjectApplicationDetails>();
    details->ApplicationVersion = "1.2.0";
    details->AndroidInfo.ApplicationName = "Quorvell";
    details->IosInfo.ApplicationName = "other";

    EXPECT_FALSE(ApplicationDetails::Has(ApplicationSkin::E0_KVX));
    EXPECT_THROW(ApplicationDetails::Get(ApplicationSkin::E0_KVX), tavro::KeyNotFoundException);
    ApplicationDetails::Add(ApplicationSkin::E0_KVX, details);
    EXPECT_TRUE(ApplicationDetails::Has(ApplicationSkin::E0_KVX));
    // A second Add throws even for another object, and the first one stays registered, as the
    // lookups below show.
    EXPECT_THROW(ApplicationDetails::Add(ApplicationSkin::E0_KVX, std::make_shared<ApplicationDetails>()),
                 tavro::ArgumentException);

    ApplicationDetails::CurrentSkin = ApplicationSkin::E0_KVX;
    EXPECT_EQ(ApplicationDetails::CurrentDetails(), details);
    EXPECT_EQ(kvx::ProjectApplicationDetails::CurrentDetails(), details);
    // The name comes from the platform's info, here the Android one, so the iOS name plays no
    // part.
    EXPECT_EQ(details->ApplicationFullName(), "Quorvell-1.2.0");
    EXPECT_EQ(&details->PlatformInfo(), &details->AndroidInfo);
}

TEST_F(ApplicationDetailsTest, GameDetailsOfTheCurrentSkin) {
    ApplicationDetails::CurrentSkin = ApplicationSkin::E0_KVX;
    // A null entry still counts as registered, so the lookup returns null instead of throwing.
    ApplicationDetails::Add(ApplicationSkin::E0_KVX, nullptr);
    EXPECT_EQ(kvx::ProjectApplicationDetails::CurrentDetails(), nullptr);

    // Without this reset the next Add would throw, as the skin is already taken.
    ApplicationDetails::ResetForTests();
    ApplicationDetails::CurrentSkin = ApplicationSkin::E0_KVX;
    ApplicationDetails::Add(ApplicationSkin::E0_KVX, std::make_shared<ApplicationDetails>());
    // The entry is a plain base object, so narrowing it to the project's type fails.
    EXPECT_THROW(kvx::ProjectApplicationDetails::CurrentDetails(), std::bad_cast);
}

TEST(ProjectApplicationDetails, DefaultAdZoneIsTheFirstAndroidZone) {
    kvx::ProjectApplicationDetails details;
    EXPECT_EQ(details.DefaultAdZoneKey(), "");
    // iOS zones are ignored; among the Android zones, list order decides.
    details.IosPluginInfo.IronSourceInfo.ZoneInfo = {{"ios", "ios-zone"}};
    EXPECT_EQ(details.DefaultAdZoneKey(), "");
    details.AndroidPluginInfo.IronSourceInfo.ZoneInfo = {{"rewarded", "zone-1"}, {"other", "zone-2"}};
    EXPECT_EQ(details.DefaultAdZoneKey(), "zone-1");
}

}  // namespace
