#include "BvProductBuilder_A_200.h"

#include "BvConfigurationLayout.h"
#include "BvProductBuilderPrivateA.h"

#include <boost/make_shared.hpp>

BvProductBuilder_A_200::BvProductBuilder_A_200()
    : BvProductBuilderCommon({"BvProductBuilder_A_200", "K200_A", "A", __FILE__},
                             boost::make_shared<BvProductBuilderPrivateA>())
{
}

BvProfileType::Value BvProductBuilder_A_200::profileType() const
{
    return BvProfileType::K200;
}

const QString& BvProductBuilder_A_200::displayName() const
{
    static const QString name(QStringLiteral("K200 A"));
    return name;
}

BvProductBuilderPrivateA& BvProductBuilder_A_200::data() const
{
    return static_cast<BvProductBuilderPrivateA&>(*d);
}

void BvProductBuilder_A_200::configurationLayout(BvConfigurationLayout& layout)
{
    BvProductBuilderPrivateA& p = data();
    layout.rise = &p.rise;
    layout.longOverlap = &p.longOverlap;
}

void BvProductBuilder_A_200::deriveGroupValues()
{
    data().lapOffsetUnit = profileLapOffsetUnit();
}

void BvProductBuilder_A_200::structureBox(double& height, double& halfWidth) const
{
    height = data().rise;
    halfWidth = data().span / 2.0;
}
