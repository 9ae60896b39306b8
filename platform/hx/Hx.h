#pragma once

// Values the views take for their camera.
namespace Hx
{
enum CameraProjection
{
    Perspective = 0,
    Orthographic = 1
};

// Where the eye looks from, z up: Top looks down on the x-y plane (x right, y up), Bottom from below
// (x left, y up); Front from -y, Back from +y, Left from -x, Right from +x, each with z up; 3D from
// the front, right and above.
enum CameraViewPoint
{
    Top = 0,
    Bottom = 1,
    Front = 2,
    Back = 3,
    Left = 4,
    Right = 5,
    View3D = 6
};
} // namespace Hx
