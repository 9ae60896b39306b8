/*
 * Keeps one offscreen OpenGL 3.3 context for the process, made lazily on the GUI thread and shared
 * with Qt's global share context, and numbers each of its lives with a generation.
 * ensureBaseContext makes it at most once: a failure is remembered and never retried.
 * makeBaseContextCurrent and createShapeRenderer both go through it. releaseBaseContext drops it
 * on quit or when the application object is destroyed, and sets the generation to 0. freeObjects
 * runs a caller's free callback only for the live generation, through a context that shares the
 * base context's resources.
 */
#include "HxManager.h"

#include "HxGLFunctions.h"
#include "HxShape.h"
#include "HxShapeRenderer.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QThread>
#include <boost/make_shared.hpp>
#include <iostream>

namespace
{
// The live base context's generation, 0 without one. A plain global (constant-initialised, never
// destroyed) because GPU objects ask for it during static destruction too.
std::uint64_t liveGeneration = 0;
// Counts every base context ever made and is never reset, so a number is never reused: the first
// context gets 1, a release sets the live value to 0, and the next context gets 2, so objects
// still holding 1 are refused.
std::uint64_t lastGeneration = 0;

// Registered with qAddPostRoutine, so it runs when the application object is destroyed; a second
// release after aboutToQuit only deletes null pointers.
void releaseAtExit()
{
    HxManager::instance().releaseBaseContext();
}
} // namespace

// Made on first use and destroyed at process exit, after the application object.
HxManager& HxManager::instance()
{
    static HxManager manager;
    return manager;
}

HxManager::HxManager()
{
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    // A forward-compatible core context refuses line widths above 1; beams and loads need wide lines.
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
}

// The manager outlives the application object: by now the base context is gone or was never made,
// so nothing here may call OpenGL.
HxManager::~HxManager()
{
    // Later freeObjects calls from objects destroyed at exit then answer false without touching
    // the instance.
    liveGeneration = 0;
}

std::uint64_t HxManager::contextGeneration()
{
    return liveGeneration;
}

bool HxManager::ensureBaseContext()
{
    if (m_context)
        return true;
    QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Creation needs a QGuiApplication and its thread; after one failure every later call answers
    // false at once.
    if (m_creationFailed || !app || QThread::currentThread() != app->thread())
        return false;
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        std::cerr << "HxManager: Qt::AA_ShareOpenGLContexts is not set; views cannot share GPU resources"
                  << std::endl;
    auto* surface = new QOffscreenSurface();
    surface->setFormat(format);
    surface->create();
    auto* context = new QOpenGLContext();
    context->setFormat(format);
    // Views share through the global share context, so objects made here are visible in every
    // view's context.
    context->setShareContext(QOpenGLContext::globalShareContext());
    // The context must be current before HxGLFunctions::current can answer for it; on success it
    // stays current.
    if (!surface->isValid() || !context->create() || !context->makeCurrent(surface) ||
        !HxGLFunctions::current())
    {
        delete context;
        delete surface;
        m_creationFailed = true;
        return false;
    }
    m_context = context;
    m_surface = surface;
    // Pre-increment keeps 0 meaning no context. liveGeneration is non-zero exactly while m_context
    // is set.
    liveGeneration = ++lastGeneration;
    // Whichever comes first: a normal quit, or the application object's destruction without one.
    QObject::connect(app, &QCoreApplication::aboutToQuit, [] { HxManager::instance().releaseBaseContext(); });
    qAddPostRoutine(releaseAtExit);
    return true;
}

bool HxManager::makeBaseContextCurrent()
{
    // m_context is only dereferenced after ensureBaseContext has made it.
    return ensureBaseContext() && m_context->makeCurrent(m_surface);
}

void HxManager::releaseBaseContext()
{
    // Cleared first so that nothing freed from here on calls OpenGL through a context that is
    // going away.
    liveGeneration = 0;
    delete m_context;
    m_context = nullptr;
    delete m_surface;
    m_surface = nullptr;
}

bool HxManager::freeObjects(std::uint64_t generation,
                            const std::function<void(QOpenGLFunctions_3_3_Core&)>& free)
{
    // Only the live generation reaches the instance, so m_context is non-null in
    // freeWithBaseContext; 0 marks objects made without a context.
    if (generation == 0 || generation != liveGeneration)
        return false;
    return instance().freeWithBaseContext(free);
}

bool HxManager::freeWithBaseContext(const std::function<void(QOpenGLFunctions_3_3_Core&)>& free)
{
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    // A current context that shares the resources is used as it is, without switching.
    if (previous && QOpenGLContext::areSharing(previous, m_context))
    {
        if (QOpenGLFunctions_3_3_Core* gl = HxGLFunctions::current())
        {
            free(*gl);
            return true;
        }
    }
    // The surface is taken before the switch, so the caller's context can be made current again
    // afterwards.
    QSurface* previousSurface = previous ? previous->surface() : nullptr;
    if (!m_context->makeCurrent(m_surface))
        return false;
    QOpenGLFunctions_3_3_Core* gl = HxGLFunctions::current();
    if (gl)
        free(*gl);
    // With no previous context, none is left current.
    if (previous && previousSurface)
        previous->makeCurrent(previousSurface);
    else
        m_context->doneCurrent();
    // False when the base context became current but no functions could be had; free then did not
    // run.
    return gl != nullptr;
}

boost::shared_ptr<IHxShapeRenderer> HxManager::createShapeRenderer(const boost::shared_ptr<HxShape>& shape)
{
    // Without a context no renderer is made, so callers get an empty pointer and nothing can reach
    // OpenGL.
    if (!shape || !ensureBaseContext())
        return boost::shared_ptr<IHxShapeRenderer>();
    return boost::make_shared<HxShapeRenderer>(shape);
}

void HxManager::printInfo(const HxGLWidget*) const
{
    const QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
    {
        std::clog << "OpenGL: no context" << std::endl;
        return;
    }
    const QSurfaceFormat f = context->format();
    const char* profile = f.profile() == QSurfaceFormat::CoreProfile            ? "core"
                          : f.profile() == QSurfaceFormat::CompatibilityProfile ? "compatibility"
                                                                                : "no profile";
    std::clog << "OpenGL " << f.majorVersion() << "." << f.minorVersion() << " (" << profile
              << (context->isOpenGLES() ? ", ES" : "") << ")";
    if (QOpenGLFunctions_3_3_Core* gl = HxGLFunctions::current())
    {
        // glGetString can answer null; that case is printed as an unknown renderer.
        const auto* renderer = reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER));
        std::clog << ", " << (renderer ? renderer : "unknown renderer");
    }
    std::clog << std::endl;
}
