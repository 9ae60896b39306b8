#pragma once

// Numeric settings of a filled face, handed unchanged to BRepOffsetAPI_MakeFilling (same names there).
struct HxOccNurbsFillingParams
{
    int degree = 3;
    int nbPtsOnCur = 15;
    int nbIter = 2;
    double tol2d = 1e-5;
    double tol3d = 1e-4;
    double tolAng = 0.01;
    double tolCurv = 0.1;
    int maxDeg = 8;
    int maxSegments = 9;
};
