/*
 * Ties the K200 C culvert to the shared circular-pipe builder by giving it the K200 profile type,
 * its display name and its identifying strings.
 */
#include "BvProductBuilder_C_200.h"

BvProductBuilder_C_200::BvProductBuilder_C_200()
    : BvProductBuilderC({"BvProductBuilder_C_200", "K200_C", "R", __FILE__}, true)
{
}

BvProfileType::Value BvProductBuilder_C_200::profileType() const
{
    return BvProfileType::K200;
}

const QString& BvProductBuilder_C_200::displayName() const
{
    static const QString name(QStringLiteral("K200 C"));
    return name;
}
