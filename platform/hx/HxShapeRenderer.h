#pragma once

#include "HxGLBuffer.h"
#include "IHxShapeRenderer.h"

#include <cstdint>
#include <memory>
#include <vector>

class HxShapeEdge;
class HxShapeFace;
class HxShapePart;
class HxShapePoints;

// The OpenGL shape renderer: per committed part one vertex buffer (eight floats per vertex) and one
// index buffer. Faces are triangles; edges of type 1 segment pairs, of type 3 a line strip; points one
// per index. A part with an index outside its vertex list is not drawn. Dropped while built, it frees
// its buffers with the base context current; when that context is gone it only forgets them.
class HX_EXPORT HxShapeRenderer : public IHxShapeRenderer
{
public:
    explicit HxShapeRenderer(const boost::shared_ptr<HxShape>& shape);
    ~HxShapeRenderer() override;

    const boost::shared_ptr<HxShape>& shape() const override { return m_shape; }
    bool isInitialized() const override;
    bool buildGraphics() override;
    void clearGraphics() override;
    void prepare(IHxRenderingPipeline& pipeline) override;
    void drawFaces(IHxRenderingPipeline& pipeline) override;
    void drawEdges(IHxRenderingPipeline& pipeline) override;
    void drawMeshEdges(IHxRenderingPipeline& pipeline) override;
    void drawPoints(IHxRenderingPipeline& pipeline) override;
    void finish(IHxRenderingPipeline& pipeline) override;
    long uploadCount() const override { return m_uploadCount; }

private:
    // The GPU copy of one part.
    struct GpuPart
    {
        boost::shared_ptr<const HxShapePart> part;
        // Face, line or point part.
        int kind = 0;
        std::uint64_t revision = 0;
        HxGLBuffer vertexBuffer;
        HxGLBuffer indexBuffer;
        unsigned glMode = 0;
        int indexCount = 0;
    };
    using GpuPartList = std::vector<std::unique_ptr<GpuPart>>;

    void synchronize();
    void synchronizeList(GpuPartList& list, const std::vector<boost::shared_ptr<const HxShapePart>>& parts,
                         int kind);
    bool upload(GpuPart& gpu);
    void draw(IHxRenderingPipeline& pipeline, const GpuPartList& list, int kind);

    boost::shared_ptr<HxShape> m_shape;
    GpuPartList m_faces;
    GpuPartList m_edges;
    GpuPartList m_meshEdges;
    GpuPartList m_points;
    bool m_built = false;
    std::uint64_t m_generation = 0;
    long m_uploadCount = 0;
};
