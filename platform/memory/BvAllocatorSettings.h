#pragma once

// The C library allocator's settings for a numerical program, made once per process. The sparse
// factorisation allocates and frees multi-MiB work blocks at every call; by default glibc serves
// each with a fresh mapping and hands it back on free, so every call pays a page fault per 4 KiB
// page it touches (about a third of an analysis on virtual machines). Kept in the heap instead,
// the blocks are reused with their pages already mapped.
class BvAllocatorSettings
{
public:
    BvAllocatorSettings() = delete;

    // Blocks up to this size come from the heap, and the heap keeps up to this much free memory
    // at its top instead of returning it to the system (bytes).
    static constexpr long heapBlockBytes = 1L << 30;

    // Applies the settings; call first thing in main, before any thread starts. Returns false when
    // the C library refused one (the program then runs as before, only slower).
    static bool applyAtStartup();
};
