#include "HxGLFunctions.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

QOpenGLFunctions_3_3_Core* HxGLFunctions::current()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || context->isOpenGLES())
        return nullptr;
    const QSurfaceFormat f = context->format();
    if (f.majorVersion() < 3 || (f.majorVersion() == 3 && f.minorVersion() < 3))
        return nullptr;
    // Qt keeps one functions object per context and resolves it once.
    auto* gl = context->versionFunctions<QOpenGLFunctions_3_3_Core>();
    return gl && gl->initializeOpenGLFunctions() ? gl : nullptr;
}
