/*
 * Ties the K200 RA pipe-arch to the shared R-family builder with the K200 profile type, display
 * name and identifying strings.
 */
#include "BvProductBuilder_RA_200.h"

BvProductBuilder_RA_200::BvProductBuilder_RA_200()
    : BvProductBuilderR({"BvProductBuilder_RA_200", "K200_RA", "RA", __FILE__})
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
