#include "BvProductBuilder_C_70.h"

BvProductBuilder_C_70::BvProductBuilder_C_70()
    : BvProductBuilderC({"BvProductBuilder_C_70", "K70_C", "C", __FILE__}, false)
{
}

BvProfileType::Value BvProductBuilder_C_70::profileType() const
{
    return BvProfileType::K70;
}

const QString& BvProductBuilder_C_70::displayName() const
{
    static const QString name(QStringLiteral("K70 C"));
    return name;
}
