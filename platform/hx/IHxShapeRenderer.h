#pragma once

#include "HxExport.h"

#include <boost/shared_ptr.hpp>

class HxShape;
class IHxRenderingPipeline;

// Draws one display shape: keeps GPU copies of its committed faces, edges, mesh edges and points and
// uploads a part again only when the part was committed since. Made by HxManager::createShapeRenderer;
// built once and cleared before it is dropped, both with the base context current. The draw calls run
// while a view paints, between prepare and finish, with the pipeline's current state.
class HX_EXPORT IHxShapeRenderer
{
public:
    virtual ~IHxShapeRenderer() = default;

    virtual const boost::shared_ptr<HxShape>& shape() const = 0;
    virtual bool isInitialized() const = 0;
    // Uploads every committed part; false without a context.
    virtual bool buildGraphics() = 0;
    virtual void clearGraphics() = 0;

    // Uploads the parts committed since the last upload.
    virtual void prepare(IHxRenderingPipeline& pipeline) = 0;
    virtual void drawFaces(IHxRenderingPipeline& pipeline) = 0;
    virtual void drawEdges(IHxRenderingPipeline& pipeline) = 0;
    virtual void drawMeshEdges(IHxRenderingPipeline& pipeline) = 0;
    virtual void drawPoints(IHxRenderingPipeline& pipeline) = 0;
    virtual void finish(IHxRenderingPipeline& pipeline) = 0;

    // Number of part uploads so far (for tests and benchmarks).
    virtual long uploadCount() const = 0;
};
