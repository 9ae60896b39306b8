/*
 * Resets the profile-dependent steel and bolt choices of a culvert row and compares rows field by
 * field.
 */
#include "BvProductData.h"

#include "BvBoltClass.h"
#include "BvBoltLayout.h"
#include "BvBoltSize.h"
#include "BvProfileType.h"
#include "BvSteelGrade.h"

void BvProductData::applyProfileDefaults()
{
    // First, because it is the one rule that raises: a failed call must change nothing.
    const int bolts = BvBoltLayout::allowedBoltsPerM(profile).front();
    // K200 gets S355MC with M20 bolts, and any other profile gets S235JR with M12 bolts. Every
    // profile gets bolt class 8.8.
    const bool k200 = profile == BvProfileType::K200;
    steel_grade = k200 ? BvSteelGrade::S355MC : BvSteelGrade::S235JR;
    bolt_diameter = k200 ? BvBoltSize::M20 : BvBoltSize::M12;
    bolt_class = BvBoltClass::Class8_8;
    // The bolts per metre come from the first value the profile allows, which was read before any
    // field was written.
    bolts_per_m = bolts;
}

bool BvProductData::operator==(const BvProductData& o) const
{
    // index, leftAngle and rightAngle are compared as well, so equal rows at different list
    // positions or with different joins compare unequal.
    return index == o.index && profile == o.profile && thickness == o.thickness && category == o.category &&
           product_index == o.product_index && steel_grade == o.steel_grade && bolts_per_m == o.bolts_per_m &&
           bolt_diameter == o.bolt_diameter && bolt_class == o.bolt_class && soil_height == o.soil_height &&
           soil_slope_left == o.soil_slope_left && soil_slope_right == o.soil_slope_right &&
           soil_width_left == o.soil_width_left && soil_width_right == o.soil_width_right &&
           level_y == o.level_y && leftAngle == o.leftAngle && rightAngle == o.rightAngle;
}
