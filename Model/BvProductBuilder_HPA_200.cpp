#include "BvProductBuilder_HPA_200.h"

BvProductBuilder_HPA_200::BvProductBuilder_HPA_200()
    : BvProductBuilderCommon("BvProductBuilder_HPA_200", "K200_HPA")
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
