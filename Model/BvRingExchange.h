#pragma once

#include <cstddef>
#include <vector>

struct BvProductBuilderPrivate;

// Lends the ring-1 lists to ring 2 while it is laid: exchanges the plate lists, the interval lists
// and (when given) the per-arc lists of a record, and exchanges them back when it goes out of scope,
// also on an exception, so that a failed ring 2 never leaves ring 1 laid with ring 2's intervals.
class BvRingExchange
{
public:
    // The record and the per-arc lists (both or neither) are lent and must outlive the exchange.
    BvRingExchange(BvProductBuilderPrivate& record, std::vector<std::vector<size_t>>* arcLists = nullptr,
                   std::vector<std::vector<size_t>>* secondArcLists = nullptr);
    ~BvRingExchange();
    BvRingExchange(const BvRingExchange&) = delete;
    BvRingExchange& operator=(const BvRingExchange&) = delete;

private:
    void exchange();

    BvProductBuilderPrivate& m_record;
    std::vector<std::vector<size_t>>* m_arcLists;
    std::vector<std::vector<size_t>>* m_secondArcLists;
};
