/*
 * Keeps one GPU copy per committed part of a shape and draws those copies. buildGraphics makes a
 * context current if none is, drops copies left from an older context generation and calls
 * synchronize; prepare calls synchronize again while painting, so parts committed since then are
 * uploaded again. synchronize keeps only committed parts, and synchronizeList matches them by
 * pointer to existing GpuPart entries, uploading only when the revision differs. upload checks the
 * indices with collectIndices and fills a float vertex buffer and a uint32 index buffer; draw
 * binds them per part after pipeline.applyState, and finish unbinds both targets.
 */
#include "HxShapeRenderer.h"

#include "HxGLFunctions.h"
#include "HxManager.h"
#include "HxShape.h"
#include "IHxRenderingPipeline.h"

#include <QOpenGLFunctions_3_3_Core>
#include <iostream>
#include <limits>

namespace
{
// Stored in GpuPart::kind and passed to collectIndices and draw, where it picks the cast of the
// part and the OpenGL primitive.
enum Kind
{
    FaceKind,
    LineKind,
    PointKind
};

// The indices to draw, or false when one lies outside the vertex list.
bool collectIndices(const HxShapePart& part, int kind, std::vector<std::uint32_t>& indices, unsigned& glMode)
{
    const std::size_t vertexCount = part.vertices().size();
    // Rejects an index before it is cast to unsigned: with 4 vertices, -1 or 4 both make the whole
    // collection fail.
    auto add = [&](std::int32_t index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= vertexCount)
            return false;
        indices.push_back(static_cast<std::uint32_t>(index));
        return true;
    };
    if (kind == FaceKind)
    {
        // The cast relies on kind matching the part's real type; synchronize passes FaceKind only
        // with the shape's faces.
        const auto* face = static_cast<const HxShapeFace*>(&part);
        glMode = GL_TRIANGLES;
        indices.reserve(face->triangles().size() * 3);
        for (const HxTriangle& t : face->triangles())
            if (!add(t.v0) || !add(t.v1) || !add(t.v2))
                return false;
        return true;
    }
    const std::vector<std::int32_t>* list = nullptr;
    if (kind == LineKind)
    {
        const auto* edge = static_cast<const HxShapeEdge*>(&part);
        list = &edge->indices();
        // Segments pairs indices into separate lines; any other edge type joins all indices into
        // one strip.
        glMode = edge->edgeType() == HxShapeEdge::Segments ? GL_LINES : GL_LINE_STRIP;
    }
    else
    {
        list = &static_cast<const HxShapePoints*>(&part)->indices();
        glMode = GL_POINTS;
    }
    // A trailing unpaired index of a segment list has no partner and is not drawn.
    const std::size_t count = glMode == GL_LINES ? list->size() & ~std::size_t(1) : list->size();
    indices.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!add((*list)[i]))
            return false;
    return true;
}

// Drops null parts and parts never committed (revision 0), keeping order, as pointers to the const
// base so every kind shares one list type.
template <typename Part>
std::vector<boost::shared_ptr<const HxShapePart>> committed(const std::vector<boost::shared_ptr<Part>>& parts)
{
    std::vector<boost::shared_ptr<const HxShapePart>> result;
    for (const auto& part : parts)
        if (part && part->isCommitted())
            result.push_back(part);
    return result;
}
} // namespace

// Only stores the shape; no OpenGL work happens until buildGraphics.
HxShapeRenderer::HxShapeRenderer(const boost::shared_ptr<HxShape>& shape) : m_shape(shape) {}

HxShapeRenderer::~HxShapeRenderer()
{
    clearGraphics();
}

// A change of HxManager::contextGeneration makes this false, so prepare and draw do nothing until
// the renderer is built again.
bool HxShapeRenderer::isInitialized() const
{
    return m_built && m_generation == HxManager::contextGeneration();
}

bool HxShapeRenderer::buildGraphics()
{
    // Uses any current context, otherwise tries the base context; without either nothing changes
    // and false is returned.
    if (!HxGLFunctions::current() && !HxManager::instance().makeBaseContextCurrent())
        return false;
    // Entries from an older generation hold ids of another context, so they are dropped; within
    // the same generation existing copies are kept and only changed parts are uploaded.
    if (!isInitialized())
        clearGraphics();
    m_built = true;
    m_generation = HxManager::contextGeneration();
    synchronize();
    return true;
}

// Buffers of a dead context are only forgotten: HxGLBuffer asks the manager.
void HxShapeRenderer::clearGraphics()
{
    m_faces.clear();
    m_edges.clear();
    m_meshEdges.clear();
    m_points.clear();
    // Generation 0 together with m_built false keeps isInitialized false until the next build.
    m_built = false;
    m_generation = 0;
}

void HxShapeRenderer::synchronize()
{
    if (!m_shape)
        return;
    synchronizeList(m_faces, committed(m_shape->faces()), FaceKind);
    synchronizeList(m_edges, committed(m_shape->edges()), LineKind);
    synchronizeList(m_meshEdges, committed(m_shape->meshEdges()), LineKind);
    // The shape's single point set is wrapped in a one-element list to go through the same
    // matching; an uncommitted or null set gives an empty list.
    synchronizeList(m_points, committed(std::vector<boost::shared_ptr<HxShapePoints>>{m_shape->vertices()}),
                    PointKind);
}

// Each part is looked up linearly in the old list. Example: old {A, B}, new {B, C}: B keeps its
// entry and buffers, C gets a new entry and is uploaded, and A's entry is destroyed when the list
// is replaced.
void HxShapeRenderer::synchronizeList(GpuPartList& list,
                                      const std::vector<boost::shared_ptr<const HxShapePart>>& parts,
                                      int kind)
{
    // Parts keep their GPU copies while they stay in place; a list that changed is matched again.
    GpuPartList next;
    next.reserve(parts.size());
    for (const auto& part : parts)
    {
        std::unique_ptr<GpuPart> gpu;
        for (auto& old : list)
            if (old && old->part == part)
            {
                gpu = std::move(old);
                break;
            }
        // A new entry has revision 0, which never equals a committed part's revision, so it is
        // always uploaded below.
        if (!gpu)
        {
            gpu = std::make_unique<GpuPart>();
            gpu->part = part;
            gpu->kind = kind;
        }
        // A refused part is tried again only after its next commit.
        if (gpu->revision != part->revision() || (gpu->indexCount > 0 && !gpu->vertexBuffer.isValid()))
            upload(*gpu);
        next.push_back(std::move(gpu));
    }
    list = std::move(next);
}

bool HxShapeRenderer::upload(GpuPart& gpu)
{
    const HxShapePart& part = *gpu.part;
    // The revision is recorded before any check, so a part that fails is not retried until it is
    // committed again.
    gpu.revision = part.revision();
    // A count of 0 makes draw skip the part whenever the upload below does not complete.
    gpu.indexCount = 0;
    std::vector<std::uint32_t> indices;
    if (!collectIndices(part, gpu.kind, indices, gpu.glMode))
    {
        std::cerr << "HxShapeRenderer: a display part indexes a missing vertex and is not drawn" << std::endl;
        return false;
    }
    // glDrawElements takes an int count, so more indices than that are refused.
    if (indices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    // Nothing to draw: keep no buffers (an empty point set is in every shape).
    if (indices.empty())
    {
        gpu.vertexBuffer.release();
        gpu.indexBuffer.release();
        return true;
    }
    std::vector<float> vertices;
    vertices.reserve(part.vertices().size() * HxGLFunctions::floatsPerVertex);
    // Each vertex becomes eight floats in HxVertex member order: position, normal, u, v.
    for (const HxVertex& v : part.vertices())
    {
        const double values[HxGLFunctions::floatsPerVertex] = {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v};
        for (double value : values)
            vertices.push_back(static_cast<float>(value));
    }
    // If either buffer fails, indexCount stays 0; m_uploadCount counts only complete uploads.
    if (!gpu.vertexBuffer.upload(vertices.data(), vertices.size() * sizeof(float)) ||
        !gpu.indexBuffer.upload(indices.data(), indices.size() * sizeof(std::uint32_t)))
        return false;
    // Fits an int because of the size check above.
    gpu.indexCount = static_cast<int>(indices.size());
    ++m_uploadCount;
    return true;
}

// Only refreshes a renderer that is already built and has a context current; it never performs the
// first build.
void HxShapeRenderer::prepare(IHxRenderingPipeline&)
{
    if (isInitialized() && HxGLFunctions::current())
        synchronize();
}

void HxShapeRenderer::draw(IHxRenderingPipeline& pipeline, const GpuPartList& list, int kind)
{
    if (!isInitialized() || list.empty())
        return;
    const auto primitive = kind == FaceKind   ? IHxRenderingPipeline::Primitive::Faces
                           : kind == LineKind ? IHxRenderingPipeline::Primitive::Lines
                                              : IHxRenderingPipeline::Primitive::Points;
    // When the pipeline refuses (no OpenGL), no part of this list is drawn.
    if (!pipeline.applyState(primitive))
        return;
    QOpenGLFunctions_3_3_Core* gl = HxGLFunctions::current();
    for (const auto& gpu : list)
    {
        // Skips empty parts, parts whose upload failed and buffers lost with their context.
        if (gpu->indexCount == 0 || !gpu->vertexBuffer.isValid() || !gpu->indexBuffer.isValid())
            continue;
        gl->glBindBuffer(GL_ARRAY_BUFFER, gpu->vertexBuffer.id());
        // The layout is set per part after its vertex buffer is bound, since OpenGL vertex
        // attributes refer to the buffer bound at that moment.
        HxGLFunctions::setVertexLayout(*gl);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indexBuffer.id());
        gl->glDrawElements(gpu->glMode, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void HxShapeRenderer::drawFaces(IHxRenderingPipeline& pipeline)
{
    draw(pipeline, m_faces, FaceKind);
}

void HxShapeRenderer::drawEdges(IHxRenderingPipeline& pipeline)
{
    draw(pipeline, m_edges, LineKind);
}

void HxShapeRenderer::drawMeshEdges(IHxRenderingPipeline& pipeline)
{
    // Mesh edges are drawn as lines like edges but come from their own list.
    draw(pipeline, m_meshEdges, LineKind);
}

void HxShapeRenderer::drawPoints(IHxRenderingPipeline& pipeline)
{
    draw(pipeline, m_points, PointKind);
}

// Unbinds both buffer targets so later OpenGL code does not inherit this renderer's buffers;
// nothing happens without a current context.
void HxShapeRenderer::finish(IHxRenderingPipeline&)
{
    if (QOpenGLFunctions_3_3_Core* gl = HxGLFunctions::current())
    {
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}
