/*
 * Pre-increments a function-local atomic counter; the first call returns 1.
 */
#include "HxRevision.h"

#include <atomic>

std::uint64_t HxRevision::next()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
