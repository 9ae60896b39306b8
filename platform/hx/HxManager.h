#pragma once

#include "HxExport.h"

#include <QSurfaceFormat>
#include <boost/shared_ptr.hpp>

class HxGLWidget;
class HxShape;
class IHxShapeRenderer;

// The process-wide entry to the library's OpenGL side: the format every view is made with, the widget
// whose context shares its resources with all views, and the calls that make and free GPU resources.
// While no OpenGL context can be had (no base widget yet, or a platform without OpenGL such as the
// offscreen one) every call is a harmless no-op. GUI thread only.
class HX_EXPORT HxManager
{
public:
    static HxManager& instance();

    HxManager(const HxManager&) = delete;
    HxManager& operator=(const HxManager&) = delete;

    // Format for new views: depth and stencil buffers, double buffering.
    QSurfaceFormat format;
    // The views' resource-sharing widget; not owned, null until the rendering layer has one.
    HxGLWidget* shareWidget = nullptr;

    // Makes the base context current, as needed before GPU resources are made or freed outside
    // painting. False, and nothing done, when there is none.
    bool makeBaseContextCurrent();

    // A renderer for one shape; an empty pointer when no context can be had.
    boost::shared_ptr<IHxShapeRenderer> createShapeRenderer(const boost::shared_ptr<HxShape>& shape);

    // Writes the OpenGL version and profile of the current context (the caller makes the widget's
    // context current) to std::clog, or that there is none. Informational only.
    void printInfo(const HxGLWidget* widget) const;

private:
    HxManager();
    ~HxManager();
};
