#include "HxOccFacePointSearch.h"

#include "HxOccUniquePoints2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace
{
struct QuadTree
{
    std::vector<std::vector<Eigen::Vector2d>> polylines;
    std::vector<Eigen::Vector2d> points;
    // Heights of the merged points, ascending, for choosing the ray of the inside test.
    std::vector<double> sortedHeights;
    int maxDepth = 20;
    double minCellArea = 0.0;
};

struct QuadCell
{
    double centerX = 0.0;
    double centerY = 0.0;
    double height = 0.0;
    double width = 0.0;
    int depth = 1;
    std::vector<std::unique_ptr<QuadCell>> children;
    const QuadTree* tree = nullptr;
    std::vector<std::pair<size_t, size_t>> segments;
    bool inside = true;

    double left() const { return centerX - 0.5 * width; }
    double right() const { return centerX + 0.5 * width; }
    double bottom() const { return centerY - 0.5 * height; }
    double top() const { return centerY + 0.5 * height; }
    // Tolerance band of the cell: a ten-thousandth of its smaller side, at least 1e-8.
    double tolerance() const { return std::max(1e-4 * std::min(top() - bottom(), right() - left()), 1e-8); }
};

struct Centroid
{
    double x;
    double y;
    double area;
};

struct Pick
{
    Eigen::Vector2d point;
    double score = std::numeric_limits<double>::max();
    QuadCell* cell = nullptr;
};

void initQuadTree(QuadTree& tree, QuadCell& root)
{
    for (const auto& polyline : tree.polylines)
    {
        const size_t base = tree.points.size();
        tree.points.insert(tree.points.end(), polyline.begin(), polyline.end());
        for (size_t k = 1; k < polyline.size(); ++k)
            root.segments.emplace_back(base + k - 1, base + k);
    }
    std::vector<size_t> indexMap;
    tree.points = uniquePoints2d(tree.points, indexMap, 1e-10);
    for (auto& segment : root.segments)
        segment = {indexMap[segment.first], indexMap[segment.second]};
    for (const Eigen::Vector2d& p : tree.points)
        tree.sortedHeights.push_back(p.y());
    std::sort(tree.sortedHeights.begin(), tree.sortedHeights.end());
}

int outcode(double x, double y, const QuadCell& cell, double e)
{
    int code = 0;
    if (x < cell.left() + e)
        code = 1;
    else if (x > cell.right() - e)
        code = 2;
    if (y < cell.bottom() + e)
        code += 4;
    else if (y > cell.top() - e)
        code += 8;
    return code;
}

bool inRange(double value, double low, double high)
{
    return low <= value && value <= high;
}

// Whether a boundary segment is handed to a cell. A segment running along a side of the cell, within
// the cell's tolerance band, is not.
bool segmentTouchesCell(const std::pair<size_t, size_t>& segment, const QuadCell& cell)
{
    const double xmin = cell.left(), xmax = cell.right(), ymin = cell.bottom(), ymax = cell.top();
    const double e = cell.tolerance();
    const Eigen::Vector2d& p = cell.tree->points[segment.first];
    const Eigen::Vector2d& q = cell.tree->points[segment.second];
    const double x1 = p.x(), y1 = p.y(), x2 = q.x(), y2 = q.y();
    const int codeP = outcode(x1, y1, cell, e);
    const int codeQ = outcode(x2, y2, cell, e);
    if (codeP & codeQ)
        return false;
    if (codeP != 0 && codeQ != 0)
    {
        if (std::abs(x2 - x1) < e)
            return inRange(x1, xmin, xmax);
        const double m = (y2 - y1) / (x2 - x1);
        const double c = y1 - m * x1;
        return inRange((ymax - c) * (1.0 / m), xmin, xmax) || inRange((ymin - c) * (1.0 / m), xmin, xmax) ||
               inRange(m * xmin + c, ymin, ymax) || inRange(m * xmax + c, ymin, ymax);
    }
    if (std::abs(x2 - x1) < e && (std::abs(x1 - xmin) < e || std::abs(x1 - xmax) < e))
        return false;
    if (std::abs(y2 - y1) < e && (std::abs(y1 - ymin) < e || std::abs(y1 - ymax) < e))
        return false;
    return true;
}

void splitCell(QuadCell& cell)
{
    const double hw = 0.5 * cell.width;
    const double hh = 0.5 * cell.height;
    const double e = cell.tolerance();
    if (e > hw || e > hh)
        return;

    std::vector<std::pair<double, double>> centres;
    double childWidth = cell.width;
    double childHeight = cell.height;
    if (0.75 * cell.height > cell.width)
    {
        childHeight = hh;
        centres = {{cell.centerX, cell.centerY + 0.5 * hh}, {cell.centerX, cell.centerY - 0.5 * hh}};
    }
    else if (0.75 * cell.width > cell.height)
    {
        childWidth = hw;
        centres = {{cell.centerX + 0.5 * hw, cell.centerY}, {cell.centerX - 0.5 * hw, cell.centerY}};
    }
    else
    {
        childWidth = hw;
        childHeight = hh;
        centres = {{cell.centerX + 0.5 * hw, cell.centerY + 0.5 * hh},
                   {cell.centerX - 0.5 * hw, cell.centerY + 0.5 * hh},
                   {cell.centerX + 0.5 * hw, cell.centerY - 0.5 * hh},
                   {cell.centerX - 0.5 * hw, cell.centerY - 0.5 * hh}};
    }
    for (const auto& centre : centres)
    {
        auto child = std::make_unique<QuadCell>();
        child->centerX = centre.first;
        child->centerY = centre.second;
        child->width = childWidth;
        child->height = childHeight;
        child->depth = cell.depth + 1;
        child->tree = cell.tree;
        for (const auto& segment : cell.segments)
            if (segmentTouchesCell(segment, *child))
                child->segments.push_back(segment);
        cell.children.push_back(std::move(child));
    }
    cell.segments.clear();
}

void refineCell(QuadCell& cell)
{
    if (cell.children.empty())
    {
        const bool split = cell.depth < cell.tree->maxDepth &&
                           cell.width * cell.height > cell.tree->minCellArea && cell.segments.size() >= 2;
        if (!split)
            return;
        splitCell(cell);
    }
    for (auto& child : cell.children)
        refineCell(*child);
}

// The height of the ray: the leaf centre unless a boundary point lies within the leaf's tolerance of
// it, else the height in the middle half of the leaf farthest from every boundary point, so that the
// ray never grazes a point where two polylines meet (their ends may differ slightly, and a crossing
// there could be lost). A segment-free leaf lies wholly on one side of the boundary, so any height
// inside it gives the same answer.
double rayHeight(const QuadCell& cell)
{
    const std::vector<double>& heights = cell.tree->sortedHeights;
    auto clearance = [&heights](double y)
    {
        const auto above = std::lower_bound(heights.begin(), heights.end(), y);
        double c = std::numeric_limits<double>::max();
        if (above != heights.end())
            c = *above - y;
        if (above != heights.begin())
            c = std::min(c, y - *(above - 1));
        return c;
    };
    if (clearance(cell.centerY) > cell.tolerance())
        return cell.centerY;

    const double low = cell.centerY - 0.25 * cell.height;
    const double high = cell.centerY + 0.25 * cell.height;
    std::vector<double> candidates = {low, high};
    for (size_t i = 1; i < heights.size(); ++i)
    {
        const double middle = 0.5 * (heights[i - 1] + heights[i]);
        if (middle > low && middle < high)
            candidates.push_back(middle);
    }
    double best = cell.centerY;
    double bestClearance = clearance(best);
    for (double y : candidates)
        if (clearance(y) > bestClearance)
        {
            best = y;
            bestClearance = clearance(y);
        }
    return best;
}

// Even-odd test with a ray from the point towards decreasing x over the merged boundary segments.
bool isInsideBoundary(const QuadCell& cell, const std::vector<std::pair<size_t, size_t>>& segments)
{
    const double px = cell.centerX;
    const double py = rayHeight(cell);
    bool inside = false;
    for (const auto& segment : segments)
    {
        const Eigen::Vector2d& a = cell.tree->points[segment.first];
        const Eigen::Vector2d& b = cell.tree->points[segment.second];
        if ((a.y() < py) == (b.y() < py))
            continue;
        const double xi = b.x() + (py - b.y()) * (a.x() - b.x()) / (a.y() - b.y());
        if (xi < px)
            inside = !inside;
    }
    return inside;
}

void classifyCell(QuadCell& cell, const std::vector<std::pair<size_t, size_t>>& segments)
{
    if (!cell.children.empty())
    {
        for (auto& child : cell.children)
            classifyCell(*child, segments);
        return;
    }
    // A leaf crossed by the boundary counts as inside.
    cell.inside = !cell.segments.empty() || isInsideBoundary(cell, segments);
}

Centroid insideCentroid(const QuadCell& cell)
{
    if (cell.children.empty())
        return {cell.centerX, cell.centerY, cell.inside ? cell.width * cell.height : 0.0};
    double x = 0.0, y = 0.0, area = 0.0;
    for (const auto& child : cell.children)
    {
        const Centroid c = insideCentroid(*child);
        x += c.area * c.x;
        y += c.area * c.y;
        area += c.area;
    }
    if (area > 0.0)
        return {x / area, y / area, area};
    return {0.0, 0.0, 0.0};
}

// The inside leaf whose centre is nearest the centroid, the distance scaled down for large leaves;
// the first leaf in depth-first order wins ties.
void pickNearestCell(QuadCell& cell, const Centroid& centroid, Pick& pick, bool recordCell)
{
    if (!cell.children.empty())
    {
        for (auto& child : cell.children)
            pickNearestCell(*child, centroid, pick, recordCell);
        return;
    }
    if (!cell.inside)
        return;
    const double area = cell.width * cell.height;
    double d = std::hypot(cell.centerX - centroid.x, cell.centerY - centroid.y);
    if (area > 1e-16 && centroid.area > 1e-16)
        d = d * centroid.area / area;
    if (d < pick.score)
    {
        pick.score = d;
        pick.point = Eigen::Vector2d(cell.centerX, cell.centerY);
        if (recordCell)
            pick.cell = &cell;
    }
}
} // namespace

HxOccFacePointSearch::Result
HxOccFacePointSearch::find(const std::vector<std::vector<Eigen::Vector2d>>& polylines, double width,
                           double height)
{
    QuadTree tree;
    tree.polylines = polylines;
    tree.minCellArea = height * width * 1e-4;
    QuadCell root;
    root.centerX = 0.5 * width;
    root.centerY = 0.5 * height;
    root.width = width;
    root.height = height;
    root.tree = &tree;
    initQuadTree(tree, root);
    // The ray test walks every boundary segment, also those the refinement hands down to other cells.
    const std::vector<std::pair<size_t, size_t>> allSegments = root.segments;
    refineCell(root);
    classifyCell(root, allSegments);

    Result result;
    const Centroid centroid = insideCentroid(root);
    Pick first;
    first.point = Eigen::Vector2d(centroid.x, centroid.y);
    pickNearestCell(root, centroid, first, true);
    result.first = first.point;
    if (!first.cell)
        return result;

    first.cell->inside = false;
    const Centroid rest = insideCentroid(root);
    Pick second;
    second.point = Eigen::Vector2d(rest.x, rest.y);
    pickNearestCell(root, rest, second, false);
    result.hasSecond = true;
    result.second = second.point;
    return result;
}
