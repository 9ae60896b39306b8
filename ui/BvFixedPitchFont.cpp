#include "BvFixedPitchFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QString>

namespace
{
QFont monospaceFont(const QString& family)
{
    QFont font(family);
    font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    return font;
}

// The first installed fixed-pitch family that writes Latin, the set-up's own first.
QString installedFixedPitchFamily(const QFontDatabase& database)
{
    const QString preferred = QStringLiteral("Bitstream Vera Sans Mono");
    if (database.hasFamily(preferred) && database.isFixedPitch(preferred))
        return preferred;
    for (const QString& family : database.families(QFontDatabase::Latin))
        if (database.isFixedPitch(family))
            return family;
    return QString();
}
} // namespace

QFont BvFixedPitchFont::choose(const QString& family)
{
    const QFontDatabase database;
    if (database.hasFamily(family) && database.isFixedPitch(family))
        return monospaceFont(family);
    const QFontInfo system(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (system.fixedPitch())
        return monospaceFont(system.family());
    const QString installed = installedFixedPitchFamily(database);
    // With no fixed-pitch family at all, the style hint is the last thing left to ask with.
    return monospaceFont(installed.isEmpty() ? family : installed);
}
