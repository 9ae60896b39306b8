/*
 * Keeps one instance of each corrugation profile in a lazily built registry and sweeps a section
 * into a scene shape: makeStrip lays the sections out along x, then extrudeProfile places a copy
 * of that strip at each centreline vertex and stitches consecutive copies into triangles.
 */
#include "BvProfiles.h"

#include "BvException.h"
#include "BvProfile100.h"
#include "BvProfile200.h"
#include "BvProfile70.h"
#include "HxShape.h"

#include <boost/make_shared.hpp>
#include <cmath>

namespace
{
const char* const evenSectionMessage =
    "Cannot create long overlap with even number of vertices in source edge";

// Each appended vertex is indexed by its position, so a strip's indices stay 0, 1, 2, ... in
// order.
void appendToStrip(HxShapeEdge& strip, const HxVertex& vertex)
{
    strip.indices().push_back(static_cast<std::int32_t>(strip.vertices().size()));
    strip.vertices().push_back(vertex);
}

// The corrugation strip along the culvert axis (x), before it is swept: the source sections one after
// the other with the optional half-section extensions at both ends.
boost::shared_ptr<HxShapeEdge> makeStrip(const HxShapeEdge& source, int count, bool flat, bool extendStart,
                                         bool extendEnd)
{
    const auto& src = source.vertices();
    const int n = static_cast<int>(src.size());
    const double p = src.empty() ? 0.0 : src.back().x;
    // Extensions are dropped for the flat section before the parity check, since its one segment
    // has two vertices, an even count that would otherwise throw.
    extendStart = extendStart && !flat;
    extendEnd = extendEnd && !flat;
    // Mirroring half a section needs a middle vertex: with n = 7, index n / 2 = 3 splits the six
    // segments three and three.
    if ((extendStart || extendEnd) && n % 2 == 0)
        throw BvException(evenSectionMessage, __FILE__, __LINE__, "extrudeProfile");

    auto strip = boost::make_shared<HxShapeEdge>();
    strip->edgeType() = HxShapeEdge::Polyline;
    auto& out = strip->vertices();

    // Half a section mirrored about x = 0, ending on the section's first vertex.
    if (extendStart)
    {
        // With n = 7 this emits src[3], src[2], src[1], src[0] at negated x, ending at x = 0,
        // where the first section then starts from k = 1.
        for (int k = n / 2; k >= 0; --k)
        {
            const HxVertex& v = src[k];
            appendToStrip(*strip, HxVertex(-v.x, v.y, v.z, -v.nx, v.ny, v.nz, v.u, v.v));
        }
    }
    for (int i = 0; i < count; ++i)
    {
        // Every section after the first, or after the extension, repeats the vertex before it.
        const int first = (i > 0 || extendStart) ? 1 : 0;
        // Odd sections are mirrored in y so that a crest-to-valley half wave is followed by a
        // valley-to-crest one; negating nx with y keeps the normals on the same side.
        const bool flipped = i % 2 == 1;
        for (int k = first; k < n; ++k)
        {
            HxVertex v = src[k];
            v.x += i * p;
            if (flipped)
            {
                v.y = -v.y;
                v.nx = -v.nx;
            }
            appendToStrip(*strip, v);
        }
    }
    // The strip's own last half section mirrored about its end.
    if (extendEnd)
    {
        const int m = static_cast<int>(out.size());
        // The mirror reuses the last n / 2 + 1 strip vertices, so fewer than that means no half
        // section exists to reflect.
        if (m < n / 2 + 1)
            throw BvException("extrudeProfile: an end overlap needs a section before it", __FILE__, __LINE__,
                              "extrudeProfile");
        const double q = out.back().x;
        // With n = 7 and one section (m = 7), k runs 5, 4, 3, placing those vertices at 2q - x
        // beyond the end vertex, which is not repeated.
        for (int k = m - 2; k >= m - n / 2 - 1; --k)
        {
            const HxVertex v = out[k];
            appendToStrip(*strip, HxVertex(2.0 * q - v.x, v.y, v.z, -v.nx, v.ny, v.nz, v.u, v.v));
        }
    }
    return strip;
}
} // namespace

BvProfiles& BvProfiles::instance()
{
    static BvProfiles profiles;
    return profiles;
}

BvProfiles::BvProfiles()
{
    m_profiles[BvProfileType::K70] = boost::make_shared<BvProfile70>();
    m_profiles[BvProfileType::K100] = boost::make_shared<BvProfile100>();
    m_profiles[BvProfileType::K200] = boost::make_shared<BvProfile200>();
}

boost::shared_ptr<BvProfileBase> BvProfiles::getProfile(int type) const
{
    const auto found = m_profiles.find(static_cast<BvProfileType::Value>(type));
    if (found == m_profiles.end())
        throw BvException("BvProfiles::getProfile: Unknown profile type", __FILE__, __LINE__, "getProfile");
    return found->second;
}

boost::shared_ptr<HxShape> BvProfiles::extrudeProfile(const boost::shared_ptr<BvProfileBase>& profile,
                                                      const boost::shared_ptr<HxShapeEdge>& centreline,
                                                      int count, bool flat, bool extendStart, bool extendEnd)
{
    if (!profile)
        throw BvException("extrudeProfile: no profile", __FILE__, __LINE__, "extrudeProfile");
    const auto& source = flat ? profile->secondSection() : profile->section();
    const auto strip = makeStrip(*source, count, flat, extendStart, extendEnd);
    const auto& stripVertices = strip->vertices();
    const size_t w = stripVertices.size();

    auto result = boost::make_shared<HxShape>();
    auto nearRun = boost::make_shared<HxShapeEdge>();
    auto farRun = boost::make_shared<HxShapeEdge>();
    auto sheet = boost::make_shared<HxShapeFace>();
    result->edges().push_back(nearRun);
    result->edges().push_back(farRun);
    result->faces().push_back(sheet);

    // A null centreline uses this empty list, so the result keeps its two empty runs and a face
    // without vertices.
    static const std::vector<HxVertex> noPath;
    const auto& path = centreline ? centreline->vertices() : noPath;
    const size_t N = path.size();
    for (size_t i = 0; i < N; ++i)
    {
        const HxVertex& P = path[i];
        // Frame at the vertex: e along -z (the culvert axis), v the in-plane normal, t = e x v.
        double tx = P.ny;
        double ty = -P.nx;
        const double t2 = tx * tx + ty * ty;
        if (t2 > 0.0)
        {
            const double tn = std::sqrt(t2);
            tx /= tn;
            ty /= tn;
        }
        auto copy = boost::make_shared<HxShapeEdge>();
        copy->edgeType() = HxShapeEdge::Polyline;
        copy->vertices().reserve(w);
        for (const HxVertex& s : stripVertices)
        {
            // Strip x maps to -z, strip y along the vertex normal and strip z along t; the strip's
            // normal goes through the same frame.
            copy->vertices().emplace_back(P.x + s.y * P.nx + s.z * tx, P.y + s.y * P.ny + s.z * ty,
                                          P.z - s.x + s.y * P.nz, s.ny * P.nx + s.nz * tx,
                                          s.ny * P.ny + s.nz * ty, -s.nx + s.ny * P.nz, s.u, s.v);
        }
        copy->indices() = strip->indices();
        // With a single centreline vertex the one copy is both first and last but is added once,
        // giving three edges.
        if (i == 0 || i + 1 == N)
            result->edges().push_back(copy);
        if (w > 0)
        {
            appendToStrip(*nearRun, copy->vertices().front());
            appendToStrip(*farRun, copy->vertices().back());
        }
        sheet->vertices().insert(sheet->vertices().end(), copy->vertices().begin(), copy->vertices().end());
        // Row i holds sheet vertices i*w to i*w + w - 1; each strip segment gives two triangles,
        // e.g. w = 3, i = 1, j = 0 gives (0, 3, 1) and (1, 3, 4).
        if (i > 0 && w >= 2)
        {
            for (size_t j = 0; j + 1 < w; ++j)
            {
                const auto a = static_cast<std::int32_t>((i - 1) * w + j);
                const auto c = static_cast<std::int32_t>(i * w + j);
                sheet->triangles().emplace_back(a, c, a + 1);
                sheet->triangles().emplace_back(a + 1, c, c + 1);
            }
        }
    }
    return result;
}
