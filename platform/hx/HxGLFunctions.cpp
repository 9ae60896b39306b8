/*
 * Gives the library the OpenGL 3.3 core functions of the current context, refusing ES and older
 * versions, and describes the interleaved vertex layout that every draw uses.
 */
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
    // Null also when resolving the functions fails.
    return gl && gl->initializeOpenGLFunctions() ? gl : nullptr;
}

void HxGLFunctions::setVertexLayout(QOpenGLFunctions_3_3_Core& gl)
{
    // Eight floats give a 32-byte stride, with the normal at byte 12 and u, v at byte 24.
    const GLsizei stride = floatsPerVertex * sizeof(float);
    gl.glEnableVertexAttribArray(0);
    gl.glEnableVertexAttribArray(1);
    gl.glEnableVertexAttribArray(2);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(3 * sizeof(float)));
    gl.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(6 * sizeof(float)));
}
