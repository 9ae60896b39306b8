#include "HxManager.h"

#include <QOpenGLContext>
#include <iostream>

HxManager& HxManager::instance()
{
    static HxManager manager;
    return manager;
}

HxManager::HxManager()
{
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
}

HxManager::~HxManager() = default;

bool HxManager::makeBaseContextCurrent()
{
    return false;
}

boost::shared_ptr<IHxShapeRenderer> HxManager::createShapeRenderer(const boost::shared_ptr<HxShape>&)
{
    return boost::shared_ptr<IHxShapeRenderer>();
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
              << (context->isOpenGLES() ? ", ES" : "") << ")" << std::endl;
}
