#include "BvAllocatorSettings.h"

#include <malloc.h>

bool BvAllocatorSettings::applyAtStartup()
{
    // Setting the mmap threshold also stops glibc from moving it on its own, so large blocks are
    // never mapped and unmapped per call.
    const bool mmapSet = mallopt(M_MMAP_THRESHOLD, static_cast<int>(heapBlockBytes)) == 1;
    const bool trimSet = mallopt(M_TRIM_THRESHOLD, static_cast<int>(heapBlockBytes)) == 1;
    return mmapSet && trimSet;
}
