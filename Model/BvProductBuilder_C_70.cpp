/*
 * Builds the K70 C circular pipe on the shared circular builder but replaces its visual shapes.
 * The laid plate edges are first lengthened at both ends along the circle by half a lap length. A
 * copy of them is offset outward. Plates are then extruded in five rows that alternate between the
 * two sets, with a 12-pitch front or back piece, and the soil block and materials are added after
 * them.
 */
#include "BvProductBuilder_C_70.h"

#include "BvBuilderPolylines.h"
#include "BvGeometryUtils.h"
#include "BvProductBuilderPrivateC.h"
#include "BvProfileBase.h"
#include "BvProfiles.h"
#include "HxShape.h"
#include "HxShapeEdge.h"

#include <boost/make_shared.hpp>
#include <cmath>

BvProductBuilder_C_70::BvProductBuilder_C_70()
    : BvProductBuilderC({"BvProductBuilder_C_70", "K70_C", "C", __FILE__}, false)
{
}

BvProfileType::Value BvProductBuilder_C_70::profileType() const
{
    return BvProfileType::K70;
}

const QString& BvProductBuilder_C_70::displayName() const
{
    static const QString name(QStringLiteral("K70 C"));
    return name;
}

std::vector<boost::shared_ptr<HxShapeEdge>>
BvProductBuilder_C_70::extendedOnCircle(const std::vector<boost::shared_ptr<HxShapeEdge>>& plates, double cx,
                                        double cy, double h)
{
    // Turns v about the centre by h of arc away from q: counter-clockwise when q lies clockwise of v.
    const auto turned = [cx, cy, h](const HxVertex& v, const HxVertex& q)
    {
        HxVertex out = v;
        // A vertex at the centre has no arc to move along, so it is returned unchanged rather than
        // dividing by a zero radius.
        const double r = std::hypot(v.x - cx, v.y - cy);
        if (r < 1e-12)
            return out;
        // The sign of the cross product picks the turn direction. With the centre at (0,0),
        // v=(1,0) and q=(0,-1), it is 0·0-(-1)·1=1, so v turns counter-clockwise, away from q.
        const double sense = (q.x - cx) * (v.y - cy) - (q.y - cy) * (v.x - cx) >= 0.0 ? 1.0 : -1.0;
        // The arc length is divided by the radius to get radians, so the point moves h along the
        // circle. For example, r=2 and h=0.1 give a turn of 0.05 rad.
        const double angle = sense * h / r, c = std::cos(angle), s = std::sin(angle);
        out.x = cx + c * (v.x - cx) - s * (v.y - cy);
        out.y = cy + s * (v.x - cx) + c * (v.y - cy);
        return out;
    };
    std::vector<boost::shared_ptr<HxShapeEdge>> out;
    for (const boost::shared_ptr<HxShapeEdge>& plate : plates)
    {
        boost::shared_ptr<HxShapeEdge> q = makeEdge();
        std::vector<HxVertex> v = plate->vertices();
        // A plate with fewer than two vertices has no neighbour to turn away from, so it is copied
        // unchanged.
        if (v.size() >= 2)
        {
            const HxVertex before = turned(v[0], v[1]);
            const HxVertex after = turned(v.back(), v[v.size() - 2]);
            v.insert(v.begin(), before);
            v.push_back(after);
        }
        // Indices are rebuilt as 0..n-1 because two vertices were added. There is no closing
        // index, so the edge stays open.
        q->vertices() = v;
        for (size_t k = 0; k < v.size(); ++k)
            q->indices().push_back(static_cast<std::int32_t>(k));
        out.push_back(q);
    }
    return out;
}

void BvProductBuilder_C_70::buildVisualShapes()
{
    // The cast relies on d holding the circular family's private data.
    BvProductBuilderPrivateC& p = static_cast<BvProductBuilderPrivateC&>(*d);
    const boost::shared_ptr<BvProfileBase> profile = BvProfiles::instance().getProfile(profileType());
    const int n = profile->pitchesPerPlate();
    // s is the extra 12-pitch set-back of the first plate.
    const double L = profile->plateLength(), s = 12.0 * profile->pitch();
    // The circle's centre sits on x=0, half the span above levelY + bottomDepth, and each end
    // moves half a lap length along it.
    const std::vector<boost::shared_ptr<HxShapeEdge>> E = extendedOnCircle(
        p.plateEdges, 0.0, p.levelY + p.bottomDepth + p.span / 2.0, 0.5 * profile->lapLength());
    std::vector<boost::shared_ptr<HxShapeEdge>> O;
    for (const boost::shared_ptr<HxShapeEdge>& plate : E)
    {
        // O is an outward copy of each lengthened plate, offset by half lapOffsetUnit, so that
        // alternate rows can overlap.
        O.push_back(boost::make_shared<HxShapeEdge>(*plate));
        BvGeometryUtils::offsetEdge(O.back(), 0.5 * p.lapOffsetUnit);
    }
    // The first plate starts 12 pitches back with a front piece before it; the others end 12
    // pitches further back with a back piece.
    for (int k = 0; k <= 4; ++k)
    {
        // Rows k = 0, 2 and 4 take the lengthened plates and rows 1 and 3 take the offset copies.
        // Row 4 then selects its own set in its branches.
        const std::vector<boost::shared_ptr<HxShapeEdge>>& S = k % 2 == 0 ? E : O;
        for (size_t j = 0; j < E.size(); ++j)
        {
            boost::shared_ptr<HxShape> shape;
            // Row 4 of the first plate is its 12-pitch front piece, made from the unshifted offset
            // copy O[0].
            if (j == 0 && k == 4)
                shape = BvProfiles::extrudeProfile(profile, O[0], 12, false, false, true);
            else if (j == 0)
                shape = BvProfiles::extrudeProfile(
                    profile, BvBuilderPolylines::shiftedPlate(S[0], -k * L - s), n, false, true, k != 3);
            else if (k == 4)
                shape = BvProfiles::extrudeProfile(profile, BvBuilderPolylines::shiftedPlate(E[j], -4.0 * L),
                                                   12, false, true, false);
            else
                shape = BvProfiles::extrudeProfile(profile, BvBuilderPolylines::shiftedPlate(S[j], -k * L), n,
                                                   false, k != 0, true);
            p.structureShapes.push_back(shape);
        }
    }
    // The block covers four plate lengths plus the 12-pitch set-back, and 4n+12 pitches, matching
    // the depth of the rows drawn above.
    addBlockAroundStructure(4.0 * L + s, 4 * n + 12);
    finishShapes();
}
