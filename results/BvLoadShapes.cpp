/*
 * Measures the ground surface's width as the last skyline x minus the first, with +infinity when
 * there is no build cache or fewer than two points.
 */
#include "BvLoadShapes.h"

#include "BvApplicationManager.h"
#include "BvProductBuildCache.h"

#include <limits>

double skylineWidth(const BvPolylinePoints& skyline)
{
    if (skyline.size() < 2)
        return std::numeric_limits<double>::infinity();
    return skyline.back().first - skyline.front().first;
}

double currentSkylineWidth()
{
    const boost::shared_ptr<BvProductBuildCache> cache = BvApplicationManager::instance().productBuildCache();
    if (!cache)
        return std::numeric_limits<double>::infinity();
    return skylineWidth(cache->skyline());
}
