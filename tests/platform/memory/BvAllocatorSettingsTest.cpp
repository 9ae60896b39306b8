#include "BvAllocatorSettings.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace
{
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Takes a block, writes every page of it and gives it back; the page faults that cost.
long faultsOfOneUse(std::size_t bytes)
{
    const long before = minorFaults();
    // Through a volatile pointer, so that the compiler cannot drop the unused block.
    void* volatile block = std::malloc(bytes);
    if (!block)
        return -1;
    std::memset(block, 1, bytes);
    std::free(block);
    return minorFaults() - before;
}
} // namespace

// Regression: every factorisation took its work blocks as fresh mappings and faulted each page in
// anew. The test executables' main applies the program's settings, as the program's main does: a
// block of 64 MiB (above glibc's largest automatic mapping threshold), freed and taken again, comes
// back with its pages still mapped.
TEST(BvAllocatorSettings, freedBlocksComeBackWithTheirPagesMapped)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer has its own allocator, which the settings do not reach";
#endif
    const std::size_t bytes = std::size_t(64) << 20;
    const long pages = static_cast<long>(bytes / 4096);
    ASSERT_GE(faultsOfOneUse(bytes), 0);
    EXPECT_LT(faultsOfOneUse(bytes), pages / 10);
    EXPECT_TRUE(BvAllocatorSettings::applyAtStartup());
}
