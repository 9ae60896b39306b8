// Entry of the start-up tests. Unlike the other test executables it makes no application object:
// every case forks a child that builds the program's own BvApplication, so the parent stays a plain
// single-threaded process that can fork safely.
#include "BvAllocatorSettings.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    BvAllocatorSettings::applyAtStartup();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
