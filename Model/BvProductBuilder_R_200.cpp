/*
 * Ties the K200 R pipe-arch to the shared R-family builder with the K200 profile type, display
 * name and identifying strings.
 */
#include "BvProductBuilder_R_200.h"

BvProductBuilder_R_200::BvProductBuilder_R_200()
    : BvProductBuilderR({"BvProductBuilder_R_200", "K200_R", "R", __FILE__})
{
}

BvProfileType::Value BvProductBuilder_R_200::profileType() const
{
    return BvProfileType::K200;
}

const QString& BvProductBuilder_R_200::displayName() const
{
    static const QString name(QStringLiteral("K200 R"));
    return name;
}
