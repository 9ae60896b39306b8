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
    const bool k200 = profile == BvProfileType::K200;
    steel_grade = k200 ? BvSteelGrade::S355MC : BvSteelGrade::S235JR;
    bolt_diameter = k200 ? BvBoltSize::M20 : BvBoltSize::M12;
    bolt_class = BvBoltClass::Class8_8;
    bolts_per_m = bolts;
}
