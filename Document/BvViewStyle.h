#pragma once

#include <QMetaType>

// How the 3D scene shows the model. The scene-view selector offers Geometry and Mesh; Model shows
// the model with the mesh view switched off. Other values may be stored and are passed on as given.
enum class BvViewStyle : int
{
    Geometry = 0,
    Model = 1,
    Mesh = 2
};

Q_DECLARE_METATYPE(BvViewStyle)
