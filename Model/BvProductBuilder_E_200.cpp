/*
 * Ties the K200 E oval culvert to the shared oval builder with the K200 profile type, display name
 * and identifying strings.
 */
#include "BvProductBuilder_E_200.h"

BvProductBuilder_E_200::BvProductBuilder_E_200()
    : BvProductBuilderE({"BvProductBuilder_E_200", "K200_E", "R", __FILE__})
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
