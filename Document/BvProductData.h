#pragma once

#include <QMetaType>
#include <cstdint>

// One culvert of the battery: its type, sheet, steel, bolts and the soil cover around it. The
// field names are the document file's keys. Lengths in metres, angles in degrees.
struct BvProductData
{
    int64_t index = 0;             // position in the product list; kept equal to it, not stored
    int profile = 2;               // BvProfileType (K200)
    int thickness = 9;             // BvThicknessType (K200_2_5)
    int category = 13;             // BvProductType (K200 HPA)
    int64_t product_index = 0;     // model index in the catalogue of its product type
    int steel_grade = 1;           // BvSteelGrade (S355MC)
    int bolts_per_m = 10;          // seam bolts per metre
    int bolt_diameter = 1;         // BvBoltSize (M20)
    int bolt_class = 0;            // BvBoltClass (8.8)
    double soil_height = 1.0;      // soil cover H over the structure
    double soil_slope_left = 0.0;  // slope angle of the left soil flank
    double soil_slope_right = 0.0; // slope angle of the right soil flank
    double soil_width_left = 2.0;  // soil width left of the structure
    double soil_width_right = 2.0; // soil width right of the structure
    double level_y = 0.0;          // vertical coordinate of the model origin
    double leftAngle = 0.0;        // derived by the product table when joining neighbours; not stored
    double rightAngle = 0.0;       // the same on the right side

    // After the profile changed: the grade, bolt size, bolt class and bolts per metre that the
    // profile starts with. Thickness, type and geometry stay. A profile outside BvProfileType
    // raises BvException and leaves the row unchanged.
    void applyProfileDefaults();

    // Every field equal (doubles compared exactly).
    bool operator==(const BvProductData& other) const;
    bool operator!=(const BvProductData& other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(BvProductData)
