#include "BvProductBuilder_LPA_200.h"

BvProductBuilder_LPA_200::BvProductBuilder_LPA_200()
    : BvProductBuilderCommon("BvProductBuilder_LPA_200", "K200_LPA")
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
