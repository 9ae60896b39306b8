/*
 * Ties the K200 TR pipe-arch to the shared R-family builder with the K200 profile type, display
 * name and identifying strings.
 */
#include "BvProductBuilder_TR_200.h"

BvProductBuilder_TR_200::BvProductBuilder_TR_200()
    : BvProductBuilderR({"BvProductBuilder_TR_200", "K200_TR", "TR", __FILE__})
{
}

BvProfileType::Value BvProductBuilder_TR_200::profileType() const
{
    return BvProfileType::K200;
}

const QString& BvProductBuilder_TR_200::displayName() const
{
    static const QString name(QStringLiteral("K200 TR"));
    return name;
}
