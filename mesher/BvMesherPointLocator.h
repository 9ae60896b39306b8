#pragma once

#include "BvMesherDomain.h"

#include <memory>
#include <vector>

// Finds the node at a given planar position: a bulk-loaded R-tree over (x, y, id) entries that
// answers the nearest node within a distance tolerance.
class BvMesherPointLocator
{
public:
    BvMesherPointLocator();
    BvMesherPointLocator(const BvMesherPointLocator&) = delete;
    BvMesherPointLocator& operator=(const BvMesherPointLocator&) = delete;
    ~BvMesherPointLocator();

    // Replaces the index by one entry (x, y, id) per node; tolerance is the largest accepted
    // distance (m). An empty list gives an empty index that still counts as built.
    void build(const std::vector<BvMesherDomain::node>& nodes, double tolerance);
    // Id of the node nearest to the query's (x, y) when its distance is at most the tolerance; -1
    // when it is farther, the index is empty or nothing was built. Only x and y are read.
    int nearest(const BvMesherDomain::node& query) const;

    bool isBuilt() const { return m_built; }
    double tolerance() const { return m_tolerance; }

private:
    struct Index;
    std::unique_ptr<Index> m_index;
    double m_tolerance = 0.0;
    bool m_built = false;
};
