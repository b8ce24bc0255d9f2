#include "engine/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests assert on captured messages; the console stays readable.
    engine::Log::SetPrintToStandardError(false);
    return RUN_ALL_TESTS();
}
