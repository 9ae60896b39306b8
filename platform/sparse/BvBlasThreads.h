#pragma once

// The thread count of the BLAS under the sparse solver, fixed by the program rather than by the
// machine or the user's shell: the factorisation's rounding depends on it, so a fixed count gives
// the same iterations and results on every machine. Works with any BLAS; only OpenBLAS has threads
// to set (found at run time, so the reference BLAS works too and is single-threaded anyway).
class BvBlasThreads
{
public:
    // The program's count: one thread. Measured on 25k to 400k unknowns, more BLAS threads never
    // paid on a shared machine and lost up to threefold beside the assembly's OpenMP threads.
    static constexpr int programCount = 1;

    // Sets the program's count unless a count was set already; called before the first BLAS use
    // (BvPardisoLU's constructor does). Thread-safe.
    static void ensureProgramCount();
    // Sets the count explicitly (for measurements); later ensureProgramCount() calls keep it.
    // Values below 1 count as 1. Thread-safe, but must not run while a factorisation runs.
    static void setCount(int threads);
    // The count the BLAS reports, or 1 when it has no thread control.
    static int count();
};
