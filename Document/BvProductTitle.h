#pragma once

#include <QString>

// The product's name and full title, one text for every place that shows it: the main window's
// title and the report's product line.
namespace BvProductTitle
{
// The product's name.
inline QString name()
{
    return QStringLiteral("Vantrel");
}

// The product's long name.
inline QString longName()
{
    return QStringLiteral("Buried Corrugated-Steel Culvert Verification");
}

// The name, two blanks and the long name in parentheses.
inline QString fullTitle()
{
    return name() + QStringLiteral("  (") + longName() + QStringLiteral(")");
}
} // namespace BvProductTitle
