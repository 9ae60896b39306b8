#include "BvProductBuilder_HPA_200.h"

#include "BvConfigurationLayout.h"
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
    return static_cast<BvProductBuilderPrivateHPA&>(*d);
}

void BvProductBuilder_HPA_200::configurationLayout(BvConfigurationLayout& layout)
{
    BvProductBuilderArch::configurationLayout(layout);
    BvProductBuilderPrivateHPA& p = data();
    layout.footRadius = &p.footRadius;
    layout.footAngle = &p.footAngle;
}

void BvProductBuilder_HPA_200::fitArcs()
{
    fitArch(data().cornerAngle);
}
