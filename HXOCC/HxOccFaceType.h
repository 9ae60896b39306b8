#pragma once

// Whether a face of a topology map bounds a solid of the shape or stands alone.
enum HxOccFaceType
{
    HxOccFreeFace = 1,
    HxOccSolidFace = 2
};
