/*
 * Wraps a Boost.Geometry R-tree of (x, y, id) entries. build packs the tree from a node list, and
 * nearest asks it for the single closest entry, accepting that entry only within the stored
 * tolerance.
 */
#include "BvMesherPointLocator.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cmath>
#include <cstdint>
#include <utility>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

struct BvMesherPointLocator::Index
{
    typedef bg::model::point<double, 2, bg::cs::cartesian> Point;
    typedef std::pair<Point, std::int32_t> Entry;

    explicit Index(const std::vector<Entry>& entries) : tree(entries.begin(), entries.end()) {}

    // The range constructor bulk-loads (packs) the tree.
    bgi::rtree<Entry, bgi::rstar<16>> tree;
};

BvMesherPointLocator::BvMesherPointLocator() = default;

BvMesherPointLocator::~BvMesherPointLocator() = default;

void BvMesherPointLocator::build(const std::vector<BvMesherDomain::node>& nodes, double tolerance)
{
    // The old index is dropped and the flag cleared first, so a throw while building leaves the
    // locator unbuilt rather than holding the old index.
    m_index.reset();
    m_tolerance = tolerance;
    m_built = false;
    std::vector<Index::Entry> entries;
    entries.reserve(nodes.size());
    for (const BvMesherDomain::node& node : nodes)
        entries.emplace_back(Index::Point(node.x, node.y), node.id);
    m_index = std::make_unique<Index>(entries);
    m_built = true;
}

int BvMesherPointLocator::nearest(const BvMesherDomain::node& query) const
{
    if (!m_built || !m_index || m_index->tree.empty())
        return -1;
    std::vector<Index::Entry> found;
    m_index->tree.query(bgi::nearest(Index::Point(query.x, query.y), 1), std::back_inserter(found));
    if (found.empty())
        return -1;
    const double dx = bg::get<0>(found.front().first) - query.x;
    const double dy = bg::get<1>(found.front().first) - query.y;
    // The test is <= on the Euclidean distance. With tolerance 0.001, a node 0.001 away is
    // returned and one 0.0011 away gives -1.
    return std::sqrt(dx * dx + dy * dy) <= m_tolerance ? found.front().second : -1;
}
