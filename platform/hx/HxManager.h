#pragma once

#include "HxExport.h"

#include <QSurfaceFormat>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <functional>

class HxGLWidget;
class HxShape;
class IHxShapeRenderer;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFunctions_3_3_Core;

// The process-wide entry to the library's OpenGL side: the format every view is made with, the base
// context whose resources every view shares (Qt::AA_ShareOpenGLContexts must be set before the
// application object), and the calls that make and free GPU resources. While no OpenGL context can be
// had (a platform without OpenGL such as the offscreen one) every call is a harmless no-op. The base
// context is released when the application quits; GPU objects made before then forget their ids
// instead of calling OpenGL on a dead context. GUI thread only.
class HX_EXPORT HxManager
{
public:
    static HxManager& instance();

    HxManager(const HxManager&) = delete;
    HxManager& operator=(const HxManager&) = delete;

    // Format for new views: OpenGL 3.3 core with the deprecated functions (wide lines), depth 24,
    // stencil 8, double buffering.
    QSurfaceFormat format;
    // The views' resource-sharing widget; not owned. Sharing goes through Qt's global share context,
    // so this may stay null.
    HxGLWidget* shareWidget = nullptr;

    // Makes the base context current, as needed before GPU resources are made or freed outside
    // painting. False, and nothing done, when there is none.
    bool makeBaseContextCurrent();

    // A renderer for one shape; an empty pointer for an empty shape pointer or when no context can be had.
    boost::shared_ptr<IHxShapeRenderer> createShapeRenderer(const boost::shared_ptr<HxShape>& shape);

    // Writes the OpenGL version and profile of the current context (the caller makes the widget's
    // context current) to std::clog, or that there is none. Informational only.
    void printInfo(const HxGLWidget* widget) const;

    // Identifies the life of the base context: GPU objects remember it when they are made. 0 while
    // there is no base context; a new number for every base context made. Static, so that objects
    // destroyed at process exit, after the manager, can still ask.
    static std::uint64_t contextGeneration();
    // Runs free with OpenGL functions of a context that shares the base context's resources (the
    // current one when it does, else the base context made current for the call and the previous
    // context restored). Does nothing and answers false when generation is not the live one: the
    // objects died with their context and must only be forgotten.
    static bool freeObjects(std::uint64_t generation,
                            const std::function<void(QOpenGLFunctions_3_3_Core&)>& free);
    // Drops the base context; called when the application quits.
    void releaseBaseContext();

private:
    HxManager();
    ~HxManager();
    bool ensureBaseContext();
    bool freeWithBaseContext(const std::function<void(QOpenGLFunctions_3_3_Core&)>& free);

    QOpenGLContext* m_context = nullptr;
    QOffscreenSurface* m_surface = nullptr;
    bool m_creationFailed = false;
};
