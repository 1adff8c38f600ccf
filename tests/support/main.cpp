// Test entry point: the console log is quiet unless QUORVELL_TEST_LOG is set; tests read the log
// through engine::LogCapture.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QUORVELL_TEST_LOG")) engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
