/*
 * Ties the K200 TC culvert to the shared R-family builder with the K200 profile type, display name
 * and identifying strings.
 */
#include "BvProductBuilder_TC_200.h"

BvProductBuilder_TC_200::BvProductBuilder_TC_200()
    : BvProductBuilderR({"BvProductBuilder_TC_200", "K200_TC", "TC", __FILE__})
{
}

BvProfileType::Value BvProductBuilder_TC_200::profileType() const
{
    return BvProfileType::K200;
}

const QString& BvProductBuilder_TC_200::displayName() const
{
    static const QString name(QStringLiteral("K200 TC"));
    return name;
}
