/*
 * Ties the K100 C culvert to the shared circular-pipe builder by giving it the K100 profile type,
 * its display name and its identifying strings.
 */
#include "BvProductBuilder_C_100.h"

BvProductBuilder_C_100::BvProductBuilder_C_100()
    : BvProductBuilderC({"BvProductBuilder_C_100", "K100_C", "R", __FILE__}, true)
{
}

BvProfileType::Value BvProductBuilder_C_100::profileType() const
{
    return BvProfileType::K100;
}

const QString& BvProductBuilder_C_100::displayName() const
{
    static const QString name(QStringLiteral("K100 C"));
    return name;
}
