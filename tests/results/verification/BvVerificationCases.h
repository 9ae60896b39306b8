#pragma once

#include "BvBoltClass.h"
#include "BvBoltSize.h"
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

inline BvProductData caseARow()
{
    BvProductData row;
    row.profile = BvProfileType::K200;
    row.thickness = BvThicknessType::K200_3_0;
    row.steel_grade = BvSteelGrade::S355MC;
    row.bolts_per_m = 10;
    row.bolt_diameter = BvBoltSize::M20;
    row.bolt_class = BvBoltClass::Class10_9;
    row.soil_height = 1.5;
    return row;
}

inline BvProductData caseBRow()
{
    BvProductData row;
    row.profile = BvProfileType::K100;
    row.thickness = BvThicknessType::K100_3_0;
    row.steel_grade = BvSteelGrade::S235JR;
    row.bolts_per_m = 20;
    row.bolt_diameter = BvBoltSize::M20;
    row.bolt_class = BvBoltClass::Class8_8;
    row.soil_height = 2.5;
    return row;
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
} // namespace BvVerificationCases
