/*
 * Construction swaps the record's first-ring plate edges and intervals, and the arc lists when
 * both are given, with their second-ring counterparts; destruction swaps them back, so code in
 * between reaches the second ring through the first-ring fields.
 */
#include "BvRingExchange.h"

#include "BvProductBuilderPrivate.h"

BvRingExchange::BvRingExchange(BvProductBuilderPrivate& record, std::vector<std::vector<size_t>>* arcLists,
                               std::vector<std::vector<size_t>>* secondArcLists)
    : m_record(record), m_arcLists(arcLists), m_secondArcLists(secondArcLists)
{
    exchange();
}

BvRingExchange::~BvRingExchange()
{
    exchange();
}

void BvRingExchange::exchange()
{
    m_record.plateEdges.swap(m_record.secondRingPlateEdges);
    m_record.plateIntervals1.swap(m_record.plateIntervals2);
    if (m_arcLists && m_secondArcLists)
        m_arcLists->swap(*m_secondArcLists);
}
