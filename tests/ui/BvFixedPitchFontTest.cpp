// The fixed-pitch font of column-aligned text, whatever fonts the machine has: the suite also runs
// these cases with only the set-up's Bitstream Vera fonts visible (ui_tests_vera_fonts_only), as on
// a freshly installed machine, where a family name the matcher does not know gave a proportional face.
#include "BvFixedPitchFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <functional>
#include <gtest/gtest.h>

namespace
{
QString firstLatinFamily(const std::function<bool(const QString&)>& accept)
{
    const QFontDatabase database;
    for (const QString& family : database.families(QFontDatabase::Latin))
        if (accept(family))
            return family;
    return QString();
}
} // namespace

// Regression: "Consolas" is not installed on Linux, and the matcher's stand-in was proportional
// on a fresh Debian root, so the derivation dialog's columns did not line up.
TEST(BvFixedPitchFont_choose, alwaysGivesAFixedPitchFaceAndKeepsAnInstalledFixedPitchFamily)
{
    const QFontDatabase database;
    const QString fixedFamily = firstLatinFamily([&](const QString& f) { return database.isFixedPitch(f); });
    const QString proportionalFamily =
        firstLatinFamily([&](const QString& f) { return !database.isFixedPitch(f); });
    ASSERT_FALSE(fixedFamily.isEmpty()) << "no fixed-pitch font installed (tools/debian-packages.txt: "
                                           "ttf-bitstream-vera)";
    const struct
    {
        const char* name;
        QString family;
        bool kept;
    } cases[] = {
        {"missing family", QStringLiteral("Vantrel No Such Family"), false},
        {"Consolas", QStringLiteral("Consolas"), database.hasFamily("Consolas")},
        {"installed fixed-pitch family", fixedFamily, true},
        {"installed proportional family", proportionalFamily, false},
    };
    for (const auto& c : cases)
    {
        if (c.family.isEmpty())
            continue; // no proportional family on this machine
        SCOPED_TRACE(c.name);
        const QFont font = BvFixedPitchFont::choose(c.family);
        const QFontInfo info(font);
        EXPECT_TRUE(info.fixedPitch()) << info.family().toStdString();
        EXPECT_TRUE(database.hasFamily(info.family())) << info.family().toStdString();
        EXPECT_EQ(info.family() == c.family, c.kept) << info.family().toStdString();
        EXPECT_EQ(font.styleHint(), QFont::Monospace);
        EXPECT_EQ(font.pointSizeF(), QFont().pointSizeF());
    }
}
