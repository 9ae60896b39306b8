#pragma once

// Kind of sub-shape named in the child and parent queries of HxOccShape; single-bit values.
enum HxSubShapeType
{
    HxSubShapeVertex = 2,
    HxSubShapeEdge = 4,
    HxSubShapeFace = 8,
    HxSubShapeSolid = 16
};
