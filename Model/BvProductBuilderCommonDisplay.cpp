// Display shapes of the closed products with plate offsets (K100/K200 C, E, R family) and the
// common parts of every product's display: lap-lengthened plates, the soil block, materials.
#include "BvProductBuilderCommon.h"

#include "BvBuilderPolylines.h"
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

// Applies the shapes' display materials and commits them, each once.
void finish(const std::vector<boost::shared_ptr<HxShape>>& shapes,
            const boost::shared_ptr<HxMaterial>& material)
{
    // A shape that already has a material keeps it; every shape is committed regardless.
    for (const boost::shared_ptr<HxShape>& shape : shapes)
    {
        if (!shape->material())
            shape->material() = material;
        shape->commitChanges();
    }
}
} // namespace

void BvProductBuilderCommon::buildVisualShapes()
{
    ClosedContour group;
    const std::vector<int>* offsets = plateOffsetIntervals();
    // Only closed products that also list plate offsets draw here; others override or draw
    // nothing.
    if (!closedContour(group) || !offsets)
        return;
    const boost::shared_ptr<BvProfileBase> profile = BvProfiles::instance().getProfile(profileType());
    addRings(*offsets, true);
    // The soil block is four plate lengths deep in four plates' worth of sections, so it spans the
    // same depth as the four rings.
    addBlockAroundStructure(4.0 * profile->plateLength(), 4 * profile->pitchesPerPlate());
    finishShapes();
}

void BvProductBuilderCommon::addRings(const std::vector<int>& offsets, bool everyEnd)
{
    BvProductBuilderPrivate& p = *d;
    const boost::shared_ptr<BvProfileBase> profile = BvProfiles::instance().getProfile(profileType());
    // n sections per plate; h is half the lap length, added to the plate ends by extendedPlates.
    const int n = profile->pitchesPerPlate();
    const double L = profile->plateLength(), pitch = profile->pitch(), h = 0.5 * profile->lapLength();
    const std::vector<Polyline> ring1 = BvBuilderPolylines::extendedPlates(p.plateEdges, h, everyEnd);
    const std::vector<Polyline> ring2 =
        BvBuilderPolylines::extendedPlates(p.secondRingPlateEdges, h, everyEnd);

    // Four rings one plate length deep, alternating the two laying patterns. A plate with an offset
    // d is drawn 2d sections further back, its last ring shortened by as much and a front piece
    // filling the gap at z = 0.
    for (int k = 0; k <= 4; ++k)
    {
        // k 0..3 are the rings at z = 0, -L, -2L, -3L; k = 4 is the pass for the front pieces at z
        // = 0.
        const double zk = k <= 3 ? -k * L : 0.0;
        // Rings alternate ring 1, ring 2, ring 1, ring 2; front pieces come from ring 2.
        const std::vector<Polyline>& rings = k == 0 || k == 2 ? ring1 : ring2;
        for (size_t j = 0; j < rings.size(); ++j)
        {
            // Plates beyond the offsets list are drawn unshifted.
            const int shift = j < offsets.size() ? offsets[j] : 0;
            if (shift == 0)
            {
                if (k < 4)
                    p.structureShapes.push_back(BvProfiles::extrudeProfile(
                        profile, BvBuilderPolylines::shiftedPlate(rings[j], zk), n, false, k != 0, k != 3));
            }
            else if (k == 4)
                p.structureShapes.push_back(
                    BvProfiles::extrudeProfile(profile, rings[j], 2 * shift, false, false, true));
            else
                p.structureShapes.push_back(BvProfiles::extrudeProfile(
                    profile, BvBuilderPolylines::shiftedPlate(rings[j], zk - 2.0 * shift * pitch),
                    k == 3 ? n - 2 * shift : n, false, true, k != 3));
        }
    }
}

void BvProductBuilderCommon::addBlockAroundStructure(double depth, int sections)
{
    const BvProductBuilderPrivate& p = *d;
    std::vector<Polyline> sides = p.structureContourEdges;
    sides.insert(sides.end(), p.soilContourEdges.begin(), p.soilContourEdges.end());
    // The front face takes the soil outline first as its outer loop and the structure contour
    // second as its hole; addSoilBlock relies on this order.
    addSoilBlock(sides,
                 {BvGeometryUtils::joinEdges(p.soilContourEdges, true),
                  BvGeometryUtils::joinEdges(p.structureContourEdges, true)},
                 depth, sections);
}

void BvProductBuilderCommon::addFootingShape(const std::vector<Polyline>& sides)
{
    const boost::shared_ptr<BvProfileBase> profile = BvProfiles::instance().getProfile(profileType());
    auto corner = boost::make_shared<HxShape>();
    // Each side is swept four plates' worth of sections deep, matching the back face four plate
    // lengths back.
    for (const Polyline& side : sides)
        BvGeometryUtils::appendShape(
            corner,
            BvProfiles::extrudeProfile(profile, side, 4 * profile->pitchesPerPlate(), true, false, false));
    const boost::shared_ptr<HxShape> face =
        BvGeometryUtils::makeVisualFace({BvGeometryUtils::joinEdges(sides, true)});
    BvGeometryUtils::appendShape(corner, face);
    BvGeometryUtils::appendShape(corner, BvGeometryUtils::makeBackFaces(face, 4.0 * profile->plateLength()));
    d->footingShapes.push_back(corner);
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
    // The face is appended as made; the back faces are copied from it depth further back.
    BvGeometryUtils::appendShape(block, face);
    BvGeometryUtils::appendShape(block, BvGeometryUtils::makeBackFaces(face, depth));
    d->soilShapes.push_back(block);
}

void BvProductBuilderCommon::finishShapes()
{
    // Steel for structure shapes, concrete for footing shapes and soil for soil shapes, each
    // applied only where no material is set yet.
    const BvScenePalette& palette = BvScenePalette::instance();
    finish(d->structureShapes, palette.steelMaterial);
    finish(d->footingShapes, palette.concreteMaterial);
    finish(d->soilShapes, palette.soilMaterial);
}
