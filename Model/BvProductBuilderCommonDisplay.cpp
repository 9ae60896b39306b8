// Display shapes of the closed products with plate offsets (K100/K200 C, E, R family) and the
// common parts of every product's display: lap-lengthened plates, the soil block, materials.
#include "BvProductBuilderCommon.h"

#include "BvGeometryUtils.h"
#include "BvProductBuilderPrivate.h"
#include "BvProfileBase.h"
#include "BvProfiles.h"
#include "BvScenePalette.h"
#include "HxShape.h"
#include "HxShapeEdge.h"

#include <boost/make_shared.hpp>
#include <cmath>

namespace
{
typedef boost::shared_ptr<HxShapeEdge> Polyline;

// The unit direction from a to b in the model plane and along z; zero for coincident points.
void stepFrom(const HxVertex& a, const HxVertex& b, double h, HxVertex& out)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    out = b;
    if (length > 0.0)
    {
        out.x += h * dx / length;
        out.y += h * dy / length;
        out.z += h * dz / length;
    }
}

// Applies the shapes' display materials and commits them, each once.
void finish(const std::vector<boost::shared_ptr<HxShape>>& shapes,
            const boost::shared_ptr<HxMaterial>& material)
{
    for (const boost::shared_ptr<HxShape>& shape : shapes)
    {
        if (!shape->material())
            shape->material() = material;
        shape->commitChanges();
    }
}
} // namespace

std::vector<Polyline> BvProductBuilderCommon::extendedPlates(const std::vector<Polyline>& plates, double h,
                                                             bool everyEnd)
{
    std::vector<Polyline> out;
    for (size_t i = 0; i < plates.size(); ++i)
    {
        auto q = boost::make_shared<HxShapeEdge>();
        q->edgeType() = HxShapeEdge::Polyline;
        std::vector<HxVertex> v = plates[i]->vertices();
        if (v.size() >= 2)
        {
            HxVertex before, after;
            stepFrom(v[1], v[0], h, before);
            stepFrom(v[v.size() - 2], v.back(), h, after);
            if (everyEnd || i + 1 != plates.size())
                v.push_back(after);
            if (everyEnd || i != 0)
                v.insert(v.begin(), before);
        }
        q->vertices() = v;
        for (size_t k = 0; k < v.size(); ++k)
            q->indices().push_back(static_cast<std::int32_t>(k));
        out.push_back(q);
    }
    return out;
}

Polyline BvProductBuilderCommon::shiftedPlate(const Polyline& plate, double dz)
{
    auto copy = boost::make_shared<HxShapeEdge>(*plate);
    for (HxVertex& v : copy->vertices())
        v.z += dz;
    return copy;
}

void BvProductBuilderCommon::buildVisualShapes()
{
    ClosedContour group;
    const std::vector<int>* offsets = plateOffsetIntervals();
    if (!closedContour(group) || !offsets)
        return;
    BvProductBuilderPrivate& p = *d;
    const boost::shared_ptr<BvProfileBase> profile = BvProfiles::instance().getProfile(profileType());
    const int n = profile->pitchesPerPlate();
    const double L = profile->plateLength(), pitch = profile->pitch(), h = 0.5 * profile->lapLength();
    const std::vector<Polyline> ring1 = extendedPlates(p.plateEdges, h, true);
    const std::vector<Polyline> ring2 = extendedPlates(p.secondRingPlateEdges, h, true);

    // Four rings one plate length deep, alternating the two laying patterns. A plate with an offset
    // d is drawn 2d sections further back, its last ring shortened by as much and a front piece
    // filling the gap at z = 0.
    for (int k = 0; k <= 4; ++k)
    {
        const double zk = k <= 3 ? -k * L : 0.0;
        const std::vector<Polyline>& rings = k == 0 || k == 2 ? ring1 : ring2;
        for (size_t j = 0; j < rings.size(); ++j)
        {
            const int shift = j < offsets->size() ? (*offsets)[j] : 0;
            if (shift == 0)
            {
                if (k < 4)
                    p.structureShapes.push_back(BvProfiles::extrudeProfile(
                        profile, shiftedPlate(rings[j], zk), n, false, k != 0, k != 3));
            }
            else if (k == 4)
                p.structureShapes.push_back(
                    BvProfiles::extrudeProfile(profile, rings[j], 2 * shift, false, false, true));
            else
                p.structureShapes.push_back(
                    BvProfiles::extrudeProfile(profile, shiftedPlate(rings[j], zk - 2.0 * shift * pitch),
                                               k == 3 ? n - 2 * shift : n, false, true, k != 3));
        }
    }

    std::vector<Polyline> sides = p.structureContourEdges;
    sides.insert(sides.end(), p.soilContourEdges.begin(), p.soilContourEdges.end());
    addSoilBlock(sides,
                 {BvGeometryUtils::joinEdges(p.soilContourEdges, true),
                  BvGeometryUtils::joinEdges(p.structureContourEdges, true)},
                 4.0 * L, 4 * n);
    finishShapes();
}

void BvProductBuilderCommon::addSoilBlock(const std::vector<Polyline>& sides,
                                          const std::vector<Polyline>& front, double depth, int sections)
{
    const boost::shared_ptr<BvProfileBase> profile = BvProfiles::instance().getProfile(profileType());
    auto block = boost::make_shared<HxShape>();
    for (const Polyline& side : sides)
        BvGeometryUtils::appendShape(block,
                                     BvProfiles::extrudeProfile(profile, side, sections, true, false, false));
    // A front face that cannot be made leaves the block with its sides.
    const boost::shared_ptr<HxShape> face = BvGeometryUtils::makeVisualFace(front);
    BvGeometryUtils::appendShape(block, face);
    BvGeometryUtils::appendShape(block, BvGeometryUtils::makeBackFaces(face, depth));
    d->soilShapes.push_back(block);
}

void BvProductBuilderCommon::finishShapes()
{
    const BvScenePalette& palette = BvScenePalette::instance();
    finish(d->structureShapes, palette.steelMaterial);
    finish(d->footingShapes, palette.concreteMaterial);
    finish(d->soilShapes, palette.soilMaterial);
}
