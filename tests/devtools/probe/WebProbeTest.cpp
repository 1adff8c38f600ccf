// The web probe's own rules: the real-time wait for start-up, and the saved table's keys printed safely.
#include "devtools/probe/WebProbe.h"
#include "framework/SC.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace {

TEST(WebProbe, StartUpMayTakeSixtySecondsOfRealTimeHoweverFastGameTimeRuns) {
    tavro::SC::ResetForTests();
    engine::Harness h;
    std::string error;
    std::unique_ptr<kvx::WebProbe> probe = kvx::WebProbe::Create(h.GetPlatform(), "http://127.0.0.1:1", error);
    ASSERT_TRUE(probe) << error;
    EXPECT_FALSE(probe->Advance());
    // A headless run's game time is far ahead of real time.
    h.RunSeconds(61);
    EXPECT_FALSE(probe->Advance()) << "start-up is still awaited";
    EXPECT_EQ(probe->ExitCode(), 0);
}

TEST(WebProbe, TheSavedTableKeysArePrintedThroughLogOutside) {
    const tavro::FBSaveTable table{{"note", 1}, {"x\nweb probe: done", 2}, {"\xFF", 3}};
    EXPECT_EQ(kvx::WebProbe::TableKeys(table), "note,x\\nweb probe: done,\xEF\xBF\xBD");
    EXPECT_EQ(kvx::WebProbe::TableKeys({}), "");
}

}  // namespace
