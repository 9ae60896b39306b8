/*
 * Shared base of the builders. Most calls only forward to the record d. extents combines the
 * leaf's structureBox with the record's span, side widths, level and soil height. setOffset moves
 * every display shape by the change since the last offset. Slope anchors come from the leaf's
 * anchorCircle when it gives one, or else from the fully fixed steel nodes of the mesher domain.
 * The lap offset unit is the larger of a third of the profile depth and 0.005 of the span.
 */
#include "BvProductBuilderCommon.h"

#include "BvMesherDomain.h"
#include "BvPresetCatalog.h"
#include "BvProductBuilderPrivate.h"
#include "BvProfileBase.h"
#include "BvProfiles.h"
#include "HxShape.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>

namespace
{
const double degreesToRadians = 3.141592653589793 / 180.0;
} // namespace

BvProductBuilderCommon::BvProductBuilderCommon(const BvProductBuilderIdentity& identity,
                                               const boost::shared_ptr<BvProductBuilderPrivate>& data)
    : BvProductBuilder(data), m_identity(identity)
{
}

const QStringList& BvProductBuilderCommon::configurationCodes() const
{
    // The catalogue is looked up again on every call.
    return BvPresetCatalog::get(m_identity.catalogueName, m_identity.className)->codes();
}

BvProductBuilderVRepContainer BvProductBuilderCommon::visualShapes() const
{
    // Order: structure, then footings, then soil.
    BvProductBuilderVRepContainer shapes(d->structureShapes);
    shapes.insert(shapes.end(), d->footingShapes.begin(), d->footingShapes.end());
    shapes.insert(shapes.end(), d->soilShapes.begin(), d->soilShapes.end());
    return shapes;
}

void BvProductBuilderCommon::setMeshSizes(double fineMeshSize, double soilMeshSize)
{
    d->fineMeshSize = fineMeshSize;
    d->soilMeshSize = soilMeshSize;
}

bool BvProductBuilderCommon::parametersCorrected() const
{
    return d->corrected;
}

BvProductBuilderPrivate* BvProductBuilderCommon::privateData()
{
    return d.get();
}

void BvProductBuilderCommon::extents(double& soilLeft, double& soilRight, double& bottom, double& top,
                                     double& structureLeft, double& structureRight) const
{
    double height = 0.0;
    double halfWidth = 0.0;
    structureBox(height, halfWidth);
    // Example: a span of 10 m and a widthLeft of 5 m give soilLeft = -10 m.
    soilLeft = -d->span / 2.0 - d->widthLeft;
    soilRight = d->span / 2.0 + d->widthRight;
    bottom = d->levelY;
    top = d->levelY + height + d->soilHeight;
    structureLeft = -halfWidth;
    structureRight = halfWidth;
}

void BvProductBuilderCommon::setOffset(double x, double y)
{
    // Only the change is applied, so moving from offset 3 to offset 5 shifts the shapes by 2, and
    // repeated calls never pile up.
    const double dx = x - d->offsetX;
    const double dy = y - d->offsetY;
    d->offsetX = x;
    d->offsetY = y;
    // The new offset is stored even when nothing has to move.
    if (dx == 0.0 && dy == 0.0)
        return;
    Eigen::Matrix4d move = Eigen::Matrix4d::Identity();
    move(0, 3) = dx;
    move(1, 3) = dy;
    for (const auto* list : {&d->structureShapes, &d->footingShapes, &d->soilShapes})
        for (const boost::shared_ptr<HxShape>& shape : *list)
            if (shape)
                shape->transform(move);
}

void BvProductBuilderCommon::offset(double& x, double& y) const
{
    x = d->offsetX;
    y = d->offsetY;
}

boost::shared_ptr<BvMesherDomain> BvProductBuilderCommon::mesherDomain() const
{
    return d->mesherDomain;
}

bool BvProductBuilderCommon::slopeAnchorPoints(double& x1, double& y1, double& x2, double& y2) const
{
    double r = 0.0, c = 0.0, left = 0.0, right = 0.0;
    if (!anchorCircle(r, c, left, right))
        return pinnedLineAnchors(x1, y1, x2, y2);
    if (!d->built)
        return false;
    // Example: at 240 degrees, cos = -0.5 and sin is about -0.866, so x1 = offsetX - 0.5r and y1 =
    // offsetY + c - 0.866r.
    x1 = d->offsetX + r * std::cos(left * degreesToRadians);
    y1 = d->offsetY + c + r * std::sin(left * degreesToRadians);
    x2 = d->offsetX + r * std::cos(right * degreesToRadians);
    y2 = d->offsetY + c + r * std::sin(right * degreesToRadians);
    return true;
}

bool BvProductBuilderCommon::anchorCircle(double&, double&, double&, double&) const
{
    return false;
}

bool BvProductBuilderCommon::pinnedLineAnchors(double& x1, double& y1, double& x2, double& y2) const
{
    const boost::shared_ptr<BvMesherDomain> domain = d->mesherDomain;
    if (!domain)
        return false;
    const auto& nodes = domain->nodes;
    std::vector<std::int64_t> steel;
    for (const auto& line : domain->lineElements)
        steel.insert(steel.end(), {line.node0, line.node1});
    for (const auto& line : domain->lineQuadraticElements)
        steel.insert(steel.end(), {line.node0, line.node1, line.mid});
    // Sorting and removing duplicates visit each shared node once, in increasing index order.
    std::sort(steel.begin(), steel.end());
    steel.erase(std::unique(steel.begin(), steel.end()), steel.end());

    // Walked in increasing node index; only a strictly further x replaces, so the lowest index wins.
    const BvMesherDomain::node* leftmost = nullptr;
    const BvMesherDomain::node* rightmost = nullptr;
    for (const std::int64_t index : steel)
    {
        // Indices that fall outside the node list are skipped.
        if (index < 0 || static_cast<std::uint64_t>(index) >= nodes.size())
            continue;
        const BvMesherDomain::node& node = nodes[static_cast<size_t>(index)];
        // Only nodes fixed in both x and y count as pinned.
        if (!node.fixX || !node.fixY)
            continue;
        if (!leftmost || node.x < leftmost->x)
            leftmost = &node;
        if (!rightmost || node.x > rightmost->x)
            rightmost = &node;
    }
    // rightmost is set whenever leftmost is, so one check covers both.
    if (!leftmost)
        return false;
    x1 = d->offsetX + leftmost->x;
    y1 = d->offsetY + leftmost->y;
    x2 = d->offsetX + rightmost->x;
    y2 = d->offsetY + rightmost->y;
    return true;
}

double BvProductBuilderCommon::profileLapOffsetUnit() const
{
    const double depth = BvProfiles::instance().getProfile(profileType())->depth();
    // Example: a depth of 0.14 m and a span of 10 m give max(0.0467, 0.05) = 0.05 m.
    return std::max(depth / 3.0, 0.005 * d->span);
}
