#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <vector>

class BvMaterial;
struct BvImplexErrorStats;

// The material points of a continuum or interface element: one clone of the region's prototype per
// integration point, so the points share no state. An empty prototype leaves every point empty;
// the operations below skip empty points.
class BvMaterialPoints
{
public:
    // `count` separate clones of the prototype, or `count` empty points when it is empty.
    BvMaterialPoints(const boost::shared_ptr<BvMaterial>& prototype, std::size_t count);
    ~BvMaterialPoints();

    std::size_t size() const { return m_points.size(); }
    // The material of point i (may be empty); i < size().
    const boost::shared_ptr<BvMaterial>& operator[](std::size_t i) const { return m_points[i]; }

    // The same operation on every point in order, each called whatever the earlier ones returned;
    // true only when all returned true.
    bool commit();
    bool revert();
    bool reset();
    // Adds the error and reference of every IMPL-EX point to the statistics.
    void accumulateImplexError(BvImplexErrorStats& stats) const;
    void evaluateImplexError();
    bool pressesOpenContact() const;

private:
    std::vector<boost::shared_ptr<BvMaterial>> m_points;
};
