/*
 * Implements the shape's traversal and commit. forEachPart visits each distinct, non-null part
 * once, deduplicating by address, and isEmpty, commitChanges and transform are built on it.
 * commitChanges rebuilds the box from scratch and takes a fresh revision. transform commits again
 * only a shape that was already committed.
 */
#include "HxShape.h"

#include "HxMaterial.h"
#include "HxRevision.h"

#include <Eigen/Core>
#include <boost/make_shared.hpp>
#include <unordered_set>

HxShape::HxShape() : m_points(boost::make_shared<HxShapePoints>()) {}

HxShape::~HxShape() = default;

void HxShape::setVertices(const boost::shared_ptr<HxShapePoints>& points)
{
    // An empty pointer is replaced, so the point set always exists.
    m_points = points ? points : boost::make_shared<HxShapePoints>();
}

// Calls visit once for every distinct part of the shape, in list order: faces, solids' faces, free
// faces, edges, mesh edges, free edges, points.
template <typename Visit> void HxShape::forEachPart(Visit visit) const
{
    // Deduplicates by address, so a face that is both in m_faces and in a solid is visited once.
    std::unordered_set<const HxShapePart*> seen;
    auto once = [&](HxShapePart* part)
    {
        // insert(...).second is false for a repeat, which skips it; null parts are skipped as
        // well.
        if (part && seen.insert(part).second)
            visit(*part);
    };
    for (const auto& face : m_faces)
        once(face.get());
    for (const auto& solid : m_solids)
    {
        if (!solid)
            continue;
        for (const auto& entry : solid->faces())
            once(entry.second.get());
    }
    for (const auto& entry : m_freeFaces)
        once(entry.second.get());
    for (const auto& edge : m_edges)
        once(edge.get());
    for (const auto& edge : m_meshEdges)
        once(edge.get());
    for (const auto& entry : m_freeEdges)
        once(entry.second.get());
    once(m_points.get());
}

bool HxShape::isEmpty() const
{
    bool empty = true;
    // Any part with a vertex makes the shape non-empty; a shape with no parts and an empty point
    // set answers true.
    forEachPart([&](const HxShapePart& part) { empty = empty && part.vertices().empty(); });
    return empty;
}

void HxShape::commitChanges()
{
    // Reset before the loop, so parts removed since the last commit no longer widen the box.
    m_boundingBox.setEmpty();
    forEachPart(
        [this](HxShapePart& part)
        {
            part.commitChanges();
            part.addToBox(m_boundingBox);
        });
    m_revision = HxRevision::next();
}

void HxShape::transform(const HxMatrix4d& matrix)
{
    // Read before the parts move, so a shape that was never committed stays at revision 0.
    const bool committed = isCommitted();
    forEachPart([&](HxShapePart& part) { part.transform(matrix); });
    if (committed)
        commitChanges();
}

void HxShape::setDrawTransform(const HxMatrix4d& matrix)
{
    m_drawTransform = std::make_unique<HxMatrix4d>(matrix);
}

void HxShape::clearDrawTransform()
{
    m_drawTransform.reset();
}
