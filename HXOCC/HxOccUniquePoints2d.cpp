/*
 * Merges near-duplicate 2D points by sorting their indices lexicographically and comparing each
 * point only with the most recently kept one.
 */
#include "HxOccUniquePoints2d.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::vector<Eigen::Vector2d> uniquePoints2d(const std::vector<Eigen::Vector2d>& points,
                                            std::vector<size_t>& indexMap, double tolerance)
{
    const size_t n = points.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(),
              [&points](size_t a, size_t b)
              {
                  const Eigen::Vector2d& p = points[a];
                  const Eigen::Vector2d& q = points[b];
                  return p.x() < q.x() || (p.x() == q.x() && p.y() < q.y());
              });

    std::vector<Eigen::Vector2d> kept;
    indexMap.assign(n, 0);
    for (size_t k : order)
    {
        const Eigen::Vector2d& p = points[k];
        // A point is tested against the last kept point only, so with tolerance 0.1 the sorted
        // points (0,0), (0,1), (0.05,0) are all kept even though the third lies within tolerance
        // of the first.
        if (kept.empty() || std::abs(p.x() - kept.back().x()) > tolerance ||
            std::abs(p.y() - kept.back().y()) > tolerance)
            kept.push_back(p);
        // A merged input point maps to the kept point it was compared with; a new point maps to
        // itself.
        indexMap[k] = kept.size() - 1;
    }
    return kept;
}
