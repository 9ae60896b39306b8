#include "BvProductBuilder_A_200.h"

BvProductBuilder_A_200::BvProductBuilder_A_200() : BvProductBuilderCommon("BvProductBuilder_A_200", "K200_A")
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
