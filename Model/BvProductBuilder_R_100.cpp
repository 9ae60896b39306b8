/*
 * Ties the K100 R pipe-arch to the shared R-family builder with the K100 profile type, display
 * name, identifying strings and an extra 2/3 factor.
 */
#include "BvProductBuilder_R_100.h"

BvProductBuilder_R_100::BvProductBuilder_R_100()
    : BvProductBuilderR({"BvProductBuilder_R_100", "K100_R", "R", __FILE__}, 2.0 / 3.0)
{
}

BvProfileType::Value BvProductBuilder_R_100::profileType() const
{
    return BvProfileType::K100;
}

const QString& BvProductBuilder_R_100::displayName() const
{
    static const QString name(QStringLiteral("K100 R"));
    return name;
}
