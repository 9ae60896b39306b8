#pragma once

// Whether an edge of a topology map bounds a face of the shape or stands alone.
enum HxOccEdgeType
{
    HxOccFreeEdge = 1,
    HxOccFaceEdge = 2
};
