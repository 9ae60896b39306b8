// The desktop's fixed font as the fixed-pitch fallback: only the program's own platform (xcb) has a
// desktop theme that names one; the offscreen platform answers with the proportional default font.
#include "BvFixedPitchFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

TEST(BvFixedPitchFont_choose, missingFamilyTakesTheDesktopFixedFontWhereThatIsFixedPitch)
{
    const QFontInfo desktop(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (!desktop.fixedPitch())
        GTEST_SKIP() << "the desktop's fixed font resolves to " << desktop.family().toStdString()
                     << ", a proportional face";
    EXPECT_EQ(QFontInfo(BvFixedPitchFont::choose("Vantrel No Such Family")).family(), desktop.family());
}
