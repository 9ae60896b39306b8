#include "BvProductBuilder_HPE_200.h"

BvProductBuilder_HPE_200::BvProductBuilder_HPE_200()
    : BvProductBuilderCommon("BvProductBuilder_HPE_200", "K200_HPE")
{
}

BvProfileType::Value BvProductBuilder_HPE_200::profileType() const
{
    return BvProfileType::K200;
}

const QString& BvProductBuilder_HPE_200::displayName() const
{
    static const QString name(QStringLiteral("K200 HPE"));
    return name;
}
