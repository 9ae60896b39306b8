/*
 * Sets up the K200 HPA open arch on the shared arch builder, with private data of its own that
 * adds foot arcs. It exposes the foot radius and foot angle to the configuration layout. It fits
 * the arch using the whole corner angle. It lists five arcs, from the left foot to the right foot,
 * mirrored about x = 0.
 */
#include "BvProductBuilder_HPA_200.h"

#include "BvConfigurationLayout.h"
#include "BvLayingArc.h"
#include "BvProductBuilderPrivateHPA.h"

#include <boost/make_shared.hpp>

BvProductBuilder_HPA_200::BvProductBuilder_HPA_200()
    : BvProductBuilderArch({"BvProductBuilder_HPA_200", "K200_HPA", "HPA", __FILE__},
                           boost::make_shared<BvProductBuilderPrivateHPA>())
{
}

BvProfileType::Value BvProductBuilder_HPA_200::profileType() const
{
    return BvProfileType::K200;
}

const QString& BvProductBuilder_HPA_200::displayName() const
{
    static const QString name(QStringLiteral("K200 HPA"));
    return name;
}

BvProductBuilderPrivateHPA& BvProductBuilder_HPA_200::data() const
{
    // The cast holds because the constructor hands the base a BvProductBuilderPrivateHPA.
    return static_cast<BvProductBuilderPrivateHPA&>(*d);
}

void BvProductBuilder_HPA_200::configurationLayout(BvConfigurationLayout& layout)
{
    // The arch's own fields are registered first. The layout then stores pointers into the private
    // data, so the edited foot values land directly in p.
    BvProductBuilderArch::configurationLayout(layout);
    BvProductBuilderPrivateHPA& p = data();
    layout.footRadius = &p.footRadius;
    layout.footAngle = &p.footAngle;
}

void BvProductBuilder_HPA_200::fitArcs()
{
    fitArch(data().cornerAngle);
}

std::vector<BvLayingArc> BvProductBuilder_HPA_200::crossSection() const
{
    const BvProductBuilderPrivateHPA& p = data();
    const double S = p.span;
    // The corner and foot arcs share this centre height, while the top arc's centre lies topRadius
    // below the rise.
    const double cy = p.rise - p.upperRise;
    const double ac = p.cornerAngle;
    // Consecutive arcs meet at shared angles. With a corner angle of 60, the left corner runs
    // 180→120, the top runs from 120, and the right corner runs 60→0.
    return {{p.footRadius, p.footRadius - S / 2.0, cy, 180.0 + p.footAngle, 180.0, {}},
            {p.cornerRadius, p.cornerRadius - S / 2.0, cy, 180.0, 180.0 - ac, {p.fittedCornerAngle}},
            {p.topRadius,
             0.0,
             p.rise - p.topRadius,
             180.0 - ac,
             90.0 - p.topAngle / 2.0,
             {p.fittedTopAngle, p.fittedTopSupplement}},
            {p.cornerRadius, S / 2.0 - p.cornerRadius, cy, ac, 0.0, {p.fittedCornerSupplement}},
            {p.footRadius, S / 2.0 - p.footRadius, cy, 0.0, -p.footAngle, {}}};
}
