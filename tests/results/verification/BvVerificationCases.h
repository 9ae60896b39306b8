#pragma once

#include "BvBoltClass.h"
#include "BvBoltSize.h"
#include "BvCulvertVerification.h"
#include "BvDocumentContents.h"
#include "BvProfileType.h"
#include "BvSteelGrade.h"
#include "BvThicknessType.h"

// The two hand-worked documents of the verification tests, one product row each.
//
// Case A: K200 sheet 3.0 mm, S355MC, M20 10.9 bolts, 10 per metre; cover H 1.5 m, no top layer;
// one soil layer of 20 MPa (the laying plane's modulus of 1 Pa must be ignored); R_t 3.0 m.
// Case B: K100 sheet 3.0 mm, S235JR, M20 8.8 bolts, 20 per metre; H 2.5 m plus a 0.1 m top
// layer; soil layers 34 MPa and 5 MPa; R_t 2.0 m.
// Both keep the default partial factors 1.05 / 1.1 / 1.25 and 1.3 and the load factors 1.35 and
// 1.5 (ULS).
namespace BvVerificationCases
{
constexpr double caseATopRadius = 3.0;
constexpr double caseBTopRadius = 2.0;

inline BvSoilMaterial soilRow(double E)
{
    BvSoilMaterial row;
    row.E = E;
    return row;
}

// A product row with M20 bolts and the given sheet, steel, seam and soil height [m].
inline BvProductData productRow(int profile, int thickness, int steelGrade, int boltsPerM, int boltClass,
                                double soilHeight)
{
    BvProductData row;
    row.profile = profile;
    row.thickness = thickness;
    row.steel_grade = steelGrade;
    row.bolts_per_m = boltsPerM;
    row.bolt_diameter = BvBoltSize::M20;
    row.bolt_class = boltClass;
    row.soil_height = soilHeight;
    return row;
}

inline BvProductData caseARow()
{
    return productRow(BvProfileType::K200, BvThicknessType::K200_3_0, BvSteelGrade::S355MC, 10,
                      BvBoltClass::Class10_9, 1.5);
}

inline BvProductData caseBRow()
{
    return productRow(BvProfileType::K100, BvThicknessType::K100_3_0, BvSteelGrade::S235JR, 20,
                      BvBoltClass::Class8_8, 2.5);
}

inline BvDocumentContents caseA()
{
    BvDocumentContents contents;
    contents.products = {caseARow()};
    contents.soilMaterials = {soilRow(1.0), soilRow(20e6)};
    return contents;
}

inline BvDocumentContents caseB()
{
    BvDocumentContents contents;
    contents.products = {caseBRow()};
    contents.soilMaterials = {soilRow(45e6), soilRow(34e6), soilRow(5e6)};
    BvTopLayer asphalt;
    asphalt.height = 0.1;
    contents.topLayers = {asphalt};
    return contents;
}

// A point of a case with its hand-worked results, σ = |M|/W_el + |N|/A: V1 under SLS, k_yy and
// the usage factors under ULS (V1 masked, V4 = V5 by construction).
struct HandWorkedPoint
{
    double N; // [N/m]
    double M; // [N·m/m]
    double slsV1;
    double kyy;
    BvCulvertVerification::UsageFactors uls;
};

const HandWorkedPoint caseAPoint = {-250e3,
                                    6e3,
                                    0.5883218993022288,
                                    1.2930879909355164,
                                    {0, 0.3444626352297013, 0.9399051188560062, 0.08503401360544217,
                                     0.08503401360544217, 0.6056201550387597, 0.31584062196307094,
                                     0.9399051188560062}};
// V3 above 1: not satisfied.
const HandWorkedPoint caseBCompression = {-150e3,
                                          1.5e3,
                                          0.6531930429648963,
                                          1.6072568859738277,
                                          {0, 0.5241580637021014, 1.2991111960002923, 0.01328656462585034,
                                           0.01328656462585034, 0.20163892115111628, 0.08920979105928085,
                                           1.2991111960002923}};
// Tension: no compressive demand, so V2 = 0 and k_yy = 1, while V6 and V7 take |N|.
const HandWorkedPoint caseBTension = {40e3,
                                      2e3,
                                      0.6555946545692766,
                                      1.0,
                                      {0, 0, 0.4284531866205755, 0.017715419501133787, 0.017715419501133787,
                                       0.053770378973631, 0.03391237447359896, 0.4284531866205755}};
} // namespace BvVerificationCases
