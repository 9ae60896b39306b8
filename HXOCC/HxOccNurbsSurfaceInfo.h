#pragma once

// Summary of a face's B-spline surface as HxOccNurbs::surfaceInfo reads it; area and areaError (the
// relative error estimate of the integration) are filled for any face.
struct HxOccNurbsSurfaceInfo
{
    bool isBSpline = false;
    int uDegree = 0;
    int vDegree = 0;
    int nbUPoles = 0;
    int nbVPoles = 0;
    // Distinct knots.
    int nbUKnots = 0;
    int nbVKnots = 0;
    // Rational in U or in V.
    bool isRational = false;
    bool isUPeriodic = false;
    bool isVPeriodic = false;
    double area = 0.0;
    double areaError = 0.0;
};
