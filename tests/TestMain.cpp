#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests capture what they assert on; warnings and errors still reach the terminal.
    vb::Log::SetEchoLevel(vb::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
