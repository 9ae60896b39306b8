#include "BvProductBuilder_RA_200.h"

BvProductBuilder_RA_200::BvProductBuilder_RA_200()
    : BvProductBuilderCommon("BvProductBuilder_RA_200", "K200_RA")
{
}

BvProfileType::Value BvProductBuilder_RA_200::profileType() const
{
    return BvProfileType::K200;
}

const QString& BvProductBuilder_RA_200::displayName() const
{
    static const QString name(QStringLiteral("K200 RA"));
    return name;
}
