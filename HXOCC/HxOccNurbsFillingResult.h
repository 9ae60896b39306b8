#pragma once

// Quality of a successful filling: g0Error is the largest distance between the face and its
// constraints, g1Error the largest angle (radians) between the face and its support faces.
struct HxOccNurbsFillingResult
{
    double g0Error = 0.0;
    double g1Error = 0.0;
};
