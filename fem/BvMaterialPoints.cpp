/*
 * Gives each integration point its own clone of a material prototype and forwards the per-point
 * lifecycle and IMPL-EX calls over the points in index order, skipping empty ones.
 */
#include "BvMaterialPoints.h"

#include "BvImplexErrorStats.h"
#include "BvMaterial.h"

#include <algorithm>

BvMaterialPoints::BvMaterialPoints(const boost::shared_ptr<BvMaterial>& prototype, std::size_t count)
{
    m_points.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        m_points.push_back(prototype ? prototype->clone() : boost::shared_ptr<BvMaterial>());
}

BvMaterialPoints::~BvMaterialPoints() = default;

bool BvMaterialPoints::commit()
{
    bool ok = true;
    for (const auto& point : m_points)
        if (point)
            ok = point->commit() && ok;
    return ok;
}

bool BvMaterialPoints::revert()
{
    bool ok = true;
    for (const auto& point : m_points)
        if (point)
            ok = point->revert() && ok;
    return ok;
}

bool BvMaterialPoints::reset()
{
    bool ok = true;
    for (const auto& point : m_points)
        if (point)
            ok = point->reset() && ok;
    return ok;
}

void BvMaterialPoints::accumulateImplexError(BvImplexErrorStats& stats) const
{
    // Points that are not IMPL-EX add nothing to the statistics.
    for (const auto& point : m_points)
        if (point && point->isImplex())
            stats.addPoint(point->implexError(), point->implexErrorReference());
}

void BvMaterialPoints::evaluateImplexError()
{
    for (const auto& point : m_points)
        if (point)
            point->evaluateImplexError();
}

bool BvMaterialPoints::pressesOpenContact() const
{
    // any_of stops at the first point that reports pressure; empty points count as no, so an empty
    // set gives false.
    return std::any_of(m_points.begin(), m_points.end(),
                       [](const auto& point) { return point && point->pressesOpenContact(); });
}
