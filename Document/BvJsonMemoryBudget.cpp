#include "BvJsonMemoryBudget.h"

#include <cstdlib>
#include <limits>

namespace
{
// In front of every block: its size (header included) and the budget it was charged to. Sixteen
// bytes keep the block as aligned as malloc made it.
struct alignas(16) BlockHeader
{
    std::size_t size;
    BvJsonMemoryBudget* budget;
};
static_assert(sizeof(BlockHeader) == 16, "the header keeps blocks 16-byte aligned");

std::size_t blockSize(std::size_t payload)
{
    if (payload > std::numeric_limits<std::size_t>::max() - sizeof(BlockHeader))
        throw BvJsonBudgetExceeded();
    return payload + sizeof(BlockHeader);
}

BlockHeader* headerOf(void* pointer)
{
    return static_cast<BlockHeader*>(pointer) - 1;
}
} // namespace

void* BvJsonAllocator::Malloc(std::size_t size)
{
    if (size == 0)
        return nullptr; // as RapidJSON's own allocator
    const std::size_t total = blockSize(size);
    if (m_budget)
        m_budget->charge(total);
    auto* header = static_cast<BlockHeader*>(std::malloc(total));
    if (!header)
    {
        if (m_budget)
            m_budget->release(total);
        throw BvJsonBudgetExceeded();
    }
    header->size = total;
    header->budget = m_budget;
    return header + 1;
}

void* BvJsonAllocator::Realloc(void* original, std::size_t, std::size_t newSize)
{
    if (!original)
        return Malloc(newSize);
    if (newSize == 0)
    {
        Free(original);
        return nullptr;
    }
    BlockHeader* header = headerOf(original);
    BvJsonMemoryBudget* budget = header->budget;
    const std::size_t oldTotal = header->size;
    const std::size_t newTotal = blockSize(newSize);
    // Both blocks may exist at once while realloc copies, so the new size is charged before the old
    // one is given back.
    if (budget)
        budget->charge(newTotal);
    auto* moved = static_cast<BlockHeader*>(std::realloc(header, newTotal));
    if (!moved)
    {
        // The original block is still valid and still charged.
        if (budget)
            budget->release(newTotal);
        throw BvJsonBudgetExceeded();
    }
    moved->size = newTotal;
    if (budget)
        budget->release(oldTotal);
    return moved + 1;
}

void BvJsonAllocator::Free(void* pointer)
{
    if (!pointer)
        return;
    BlockHeader* header = headerOf(pointer);
    if (header->budget)
        header->budget->release(header->size);
    std::free(header);
}
