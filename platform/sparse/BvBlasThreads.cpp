/*
 * Sets OpenBLAS's thread count through functions looked up at run time, so a process without
 * OpenBLAS still links and runs. A mutex-guarded flag records that a count was applied, so
 * ensureProgramCount never overrides an earlier setCount.
 */
#include "BvBlasThreads.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>

namespace
{
using SetThreads = void (*)(int);
using GetThreads = int (*)();

std::mutex countMutex;
bool countSet = false;

// OpenBLAS's own controls, when the BLAS loaded into the process is OpenBLAS.
SetThreads setter()
{
    return reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads"));
}

GetThreads getter()
{
    return reinterpret_cast<GetThreads>(dlsym(RTLD_DEFAULT, "openblas_get_num_threads"));
}

void apply(int threads)
{
    if (const SetThreads set = setter())
        set(std::max(1, threads));
    // Set even when no OpenBLAS is present, so later ensureProgramCount calls do nothing.
    countSet = true;
}
} // namespace

void BvBlasThreads::ensureProgramCount()
{
    const std::lock_guard<std::mutex> lock(countMutex);
    if (!countSet)
        apply(programCount);
}

void BvBlasThreads::setCount(int threads)
{
    const std::lock_guard<std::mutex> lock(countMutex);
    apply(threads);
}

int BvBlasThreads::count()
{
    const GetThreads get = getter();
    return get ? get() : 1;
}
