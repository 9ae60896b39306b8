#pragma once

#include "HxExport.h"

class QOpenGLFunctions_3_3_Core;

// The OpenGL 3.3 core functions of the current context, the only OpenGL level the rendering layer
// uses. Every GL call of the library goes through here, so that a missing or older context is found
// in one place.
class HX_EXPORT HxGLFunctions
{
public:
    // Null when no context is current, when it is OpenGL ES or older than 3.3.
    static QOpenGLFunctions_3_3_Core* current();

    // The vertex layout of every drawn vertex: position, normal (or colour) and u, v as eight floats.
    static const int floatsPerVertex = 8;
    // Points attribute locations 0, 1 and 2 at that layout in the bound array buffer.
    static void setVertexLayout(QOpenGLFunctions_3_3_Core& gl);
};
