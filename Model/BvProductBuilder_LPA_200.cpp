/*
 * Sets up the K200 LPA low open arch, whose corner arcs begin below their centres at
 * footCornerAngle, derived from rise, upperRise and cornerRadius. That angle is derived after the
 * arch's own values. The inputs are checked so that its arcsine is defined. The angle is then left
 * out of the corner range used by the fit, and it shifts every boundary of the three-arc
 * cross-section.
 */
#include "BvProductBuilder_LPA_200.h"

#include "BvConfigurationLayout.h"
#include "BvLayingArc.h"
#include "BvProductBuilderPrivateLPA.h"

#include <boost/make_shared.hpp>
#include <cmath>

BvProductBuilder_LPA_200::BvProductBuilder_LPA_200()
    : BvProductBuilderArch({"BvProductBuilder_LPA_200", "K200_LPA", "LPA", __FILE__},
                           boost::make_shared<BvProductBuilderPrivateLPA>())
{
}

BvProfileType::Value BvProductBuilder_LPA_200::profileType() const
{
    return BvProfileType::K200;
}

const QString& BvProductBuilder_LPA_200::displayName() const
{
    static const QString name(QStringLiteral("K200 LPA"));
    return name;
}

BvProductBuilderPrivateLPA& BvProductBuilder_LPA_200::data() const
{
    return static_cast<BvProductBuilderPrivateLPA&>(*d);
}

void BvProductBuilder_LPA_200::configurationLayout(BvConfigurationLayout& layout)
{
    BvProductBuilderArch::configurationLayout(layout);
    // The base registers its fields first, and the layout then points straight at the private
    // longOverlap.
    layout.longOverlap = &data().longOverlap;
}

void BvProductBuilder_LPA_200::deriveGroupValues()
{
    BvProductBuilderArch::deriveGroupValues();
    BvProductBuilderPrivateLPA& p = data();
    // The result is in degrees. With rise - upperRise = 0.5 and cornerRadius = 1, asin(0.5) gives
    // 30.
    p.footCornerAngle = std::asin((p.rise - p.upperRise) / p.cornerRadius) * 180.0 / 3.141592653589793;
}

void BvProductBuilder_LPA_200::checkGroupValues() const
{
    const BvProductBuilderPrivateLPA& p = data();
    // The comparison is negated so that NaN inputs are rejected too.
    if (!(std::fabs(p.rise - p.upperRise) <= p.cornerRadius))
        invalidValue("Rc");
}

void BvProductBuilder_LPA_200::fitArcs()
{
    const BvProductBuilderPrivateLPA& p = data();
    // Only the corner part above the centre is fitted. With a corner angle of 60 and a
    // footCornerAngle of 30, the fit gets 30.
    fitArch(p.cornerAngle - p.footCornerAngle);
}

std::vector<BvLayingArc> BvProductBuilder_LPA_200::crossSection() const
{
    const BvProductBuilderPrivateLPA& p = data();
    const double S = p.span;
    const double cy = p.rise - p.upperRise;
    const double e = p.footCornerAngle;
    const double ac = p.cornerAngle;
    // With footCornerAngle 30 and corner angle 60, the left corner runs 210→150, the top 150→30
    // and the right corner 30→-30. The corner centres sit at rise - upperRise.
    return {{p.cornerRadius, p.cornerRadius - S / 2.0, cy, 180.0 + e, 180.0 + e - ac, {p.fittedCornerAngle}},
            {p.topRadius,
             0.0,
             p.rise - p.topRadius,
             180.0 + e - ac,
             ac - e,
             {p.fittedTopAngle, p.fittedTopSupplement}},
            {p.cornerRadius, S / 2.0 - p.cornerRadius, cy, ac - e, -e, {p.fittedCornerSupplement}}};
}
