#pragma once

#include <cstddef>
#include <new>
#include <rapidjson/allocators.h>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>

// Memory for parsing an untrusted JSON text, counted against a fixed budget.
//
// RapidJSON 1.1 takes every byte of a parse from its allocators: the tree (a pool over a base
// allocator), the document's stack of unfinished values and the reader's own stack (open arrays
// and objects, string bytes). When an allocation fails it writes through the null pointer it got
// back. A parse set up with BvJsonAllocator for all three therefore never holds more than the
// budget, whatever shape the text has (long arrays, deep nesting, long strings, unclosed
// brackets), and an allocation beyond the budget, or one the system refuses, raises
// BvJsonBudgetExceeded out of the parse instead. RapidJSON unwinds cleanly: its stacks free
// themselves and the tree's pool frees its blocks when the document and the pool go.

// Raised by BvJsonAllocator; a std::bad_alloc, so a caller can treat it like any other failed
// allocation.
class BvJsonBudgetExceeded : public std::bad_alloc
{
public:
    const char* what() const noexcept override { return "JSON parse memory budget exceeded"; }
};

// Bytes in use against a limit. One per parse; not shared between threads.
class BvJsonMemoryBudget
{
public:
    explicit BvJsonMemoryBudget(std::size_t limit) : m_limit(limit) {}
    BvJsonMemoryBudget(const BvJsonMemoryBudget&) = delete;
    BvJsonMemoryBudget& operator=(const BvJsonMemoryBudget&) = delete;

    // Takes bytes from the budget; raises BvJsonBudgetExceeded (taking nothing) when they do not fit.
    void charge(std::size_t bytes)
    {
        if (bytes > m_limit - m_used)
            throw BvJsonBudgetExceeded();
        m_used += bytes;
        if (m_used > m_peak)
            m_peak = m_used;
    }
    void release(std::size_t bytes) { m_used -= bytes < m_used ? bytes : m_used; }

    std::size_t limit() const { return m_limit; }
    std::size_t used() const { return m_used; }
    // The most bytes in use at once so far.
    std::size_t peak() const { return m_peak; }

private:
    std::size_t m_limit;
    std::size_t m_used = 0;
    std::size_t m_peak = 0;
};

// A RapidJSON base allocator (the Allocator concept: Malloc, Realloc, static Free) that charges
// every block to a BvJsonMemoryBudget and raises BvJsonBudgetExceeded instead of returning null.
// Each block carries a small header with its size and budget, so the static Free can give the
// bytes back. A default-constructed allocator (RapidJSON makes one when it was given none) has no
// budget but still never returns null for a failed allocation.
class BvJsonAllocator
{
public:
    static const bool kNeedFree = true;

    BvJsonAllocator() = default;
    explicit BvJsonAllocator(BvJsonMemoryBudget* budget) : m_budget(budget) {}

    void* Malloc(std::size_t size);
    void* Realloc(void* original, std::size_t originalSize, std::size_t newSize);
    static void Free(void* pointer);

private:
    BvJsonMemoryBudget* m_budget = nullptr;
};

// A document, its values and a reader whose every allocation goes through BvJsonAllocator. Make
// the pool with the budgeted allocator as its base, and hand the document and the reader the same
// allocator for their stacks (see BvJsonBudgetedParse).
using BvJsonPool = rapidjson::MemoryPoolAllocator<BvJsonAllocator>;
using BvJsonDocument = rapidjson::GenericDocument<rapidjson::UTF8<>, BvJsonPool, BvJsonAllocator>;
using BvJsonValue = BvJsonDocument::ValueType;
using BvJsonReader = rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, BvJsonAllocator>;

// Everything one budgeted parse needs, in the order it must be built and torn down: the budget
// outlives the allocator, the allocator the pool, the pool the document.
struct BvJsonBudgetedParse
{
    explicit BvJsonBudgetedParse(std::size_t limit)
        : budget(limit), allocator(&budget), pool(poolChunkBytes, &allocator),
          document(&pool, stackCapacity, &allocator), reader(&allocator, stackCapacity)
    {
    }

    static constexpr std::size_t stackCapacity = 1024;
    // The tree takes its memory in blocks of 64 KiB (RapidJSON's default).
    static constexpr std::size_t poolChunkBytes = 64 * 1024;

    BvJsonMemoryBudget budget;
    BvJsonAllocator allocator;
    BvJsonPool pool;
    BvJsonDocument document;
    BvJsonReader reader;
};
