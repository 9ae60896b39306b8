/*
 * Ties the K100 E oval culvert to the shared oval builder with the K100 profile type, display name
 * and identifying strings.
 */
#include "BvProductBuilder_E_100.h"

BvProductBuilder_E_100::BvProductBuilder_E_100()
    : BvProductBuilderE({"BvProductBuilder_E_100", "K100_E", "R", __FILE__})
{
}

BvProfileType::Value BvProductBuilder_E_100::profileType() const
{
    return BvProfileType::K100;
}

const QString& BvProductBuilder_E_100::displayName() const
{
    static const QString name(QStringLiteral("K100 E"));
    return name;
}
