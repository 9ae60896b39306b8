#include "BvProductBuilder_E_200.h"

BvProductBuilder_E_200::BvProductBuilder_E_200() : BvProductBuilderCommon("BvProductBuilder_E_200", "K200_E")
{
}

BvProfileType::Value BvProductBuilder_E_200::profileType() const
{
    return BvProfileType::K200;
}

const QString& BvProductBuilder_E_200::displayName() const
{
    static const QString name(QStringLiteral("K200 E"));
    return name;
}
