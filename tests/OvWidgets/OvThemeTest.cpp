/*
 * Checks the process-wide theme mode: each colour token's accessor and its @name expansion in
 * style sheets give the listed hex in both Light and Dark. It also covers the expander's matching
 * rules, the CSS fragments built from those colours, and that a new process starts in Light.
 * setMode changes what every accessor answers, so the fixture puts Light back after each test.
 * Light is the state a new process has, and the expansion cases rely on it.
 */
#include "OvTheme.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
// Every test leaves the process-wide mode as it found it at start.
class OvThemeTest : public testing::Test
{
protected:
    void TearDown() override { OvTheme::setMode(OvTheme::Light); }
};

// One token: its name as written after @ in a sheet, its accessor, and its expected colour in each
// mode as lowercase #rrggbb.
struct TokenCase
{
    const char* token;
    QColor (*color)();
    const char* light;
    const char* dark;
};

// The palette as the library documents it (light, dark).
const TokenCase tokenCases[] = {
    {"windowBg", &OvTheme::windowBg, "#ffffff", "#2e3b4c"},
    {"panelBg", &OvTheme::panelBg, "#ffffff", "#38475c"},
    {"barBg", &OvTheme::barBg, "#30343f", "#26323d"},
    {"barHover", &OvTheme::barHover, "#4e525d", "#384657"},
    {"textColor", &OvTheme::textColor, "#000000", "#dee0e4"},
    {"textOnBar", &OvTheme::textOnBar, "#ffffff", "#e8eaee"},
    {"borders", &OvTheme::borders, "#dcdcdc", "#4d637f"},
    {"bordersMid", &OvTheme::bordersMid, "#dcdcdc", "#4d637f"},
    {"bordersStrong", &OvTheme::bordersStrong, "#c8c8c8", "#5a7ca0"},
    {"highlight", &OvTheme::highlight, "#1883d7", "#1883d7"},
    {"highlightLight", &OvTheme::highlightLight, "#00a2ff", "#00a2ff"},
    {"highlightPressed", &OvTheme::highlightPressed, "#0f6bb5", "#0f6bb5"},
    {"linkColor", &OvTheme::linkColor, "#1883d7", "#00a2ff"},
    {"textHi", &OvTheme::textHi, "#0078d7", "#1883d7"},
    {"tbHover", &OvTheme::tbHover, "#f0f0f0", "#485c76"},
    {"tbOn", &OvTheme::tbOn, "#dcdcdc", "#5c7798"},
    {"dialogBg", &OvTheme::dialogBg, "#efefef", "#2e3b4c"},
    {"buttonBg", &OvTheme::buttonBg, "#efefef", "#38475c"},
    {"baseBg", &OvTheme::baseBg, "#ffffff", "#26323d"},
    {"altBaseBg", &OvTheme::altBaseBg, "#f7f7f7", "#2a3745"},
    {"scrollHandle", &OvTheme::scrollHandle, "#969696", "#969aa4"},
    {"tooltipBg", &OvTheme::tooltipBg, "#dfe7f1", "#dfe7f1"},
    {"tooltipText", &OvTheme::tooltipText, "#1a222c", "#1a222c"},
    {"placeholderText", &OvTheme::placeholderText, "#969696", "#969aa4"},
    {"disabledText", &OvTheme::disabledText, "#8c8c8c", "#787c86"},
    {"selectionBg", &OvTheme::selectionBg, "#cde5f7", "#41546c"},
    {"selectedText", &OvTheme::selectedText, "#000000", "#dee0e4"},
    {"hintText", &OvTheme::hintText, "#808080", "#969aa4"},
    {"errorText", &OvTheme::errorText, "#b00020", "#ff5a5a"},
    {"warningText", &OvTheme::warningText, "#a06000", "#e8a848"},
    {"chartBg", &OvTheme::chartBg, "#ffffff", "#26323d"},
    {"chartAxis", &OvTheme::chartAxis, "#909090", "#5a7ca0"},
    {"chartGrid", &OvTheme::chartGrid, "#c8c8c8", "#405064"},
};
} // namespace

TEST_F(OvThemeTest, everyTokenGivesItsColourInBothModesByFunctionAndExpansion)
{
    for (OvTheme::Mode mode : {OvTheme::Light, OvTheme::Dark})
    {
        OvTheme::setMode(mode);
        for (const TokenCase& c : tokenCases)
        {
            const QString expected = mode == OvTheme::Light ? c.light : c.dark;
            SCOPED_TRACE(std::string(c.token) + (mode == OvTheme::Light ? " light" : " dark"));
            // QColor::name gives lowercase #rrggbb, the form the table uses.
            EXPECT_EQ(c.color().name(), expected);
            // Every token is fully opaque.
            EXPECT_EQ(c.color().alpha(), 255);
            // For example, windowBg in Dark turns "x: @windowBg;" into "x: #2e3b4c;".
            EXPECT_EQ(OvTheme::expandStyleSheet(QString("x: @%1;").arg(c.token)), "x: " + expected + ";");
        }
        // tabInactiveBg shares altBaseBg's colour in both modes, and dark icons stay off even in
        // Dark.
        EXPECT_EQ(OvTheme::tabInactiveBg(), OvTheme::altBaseBg());
        EXPECT_EQ(OvTheme::isDark(), mode == OvTheme::Dark);
        EXPECT_FALSE(OvTheme::useDarkIcons());
    }
}

TEST_F(OvThemeTest, expansionPrefersLongestNameAndLeavesOtherTextAlone)
{
    // Runs in Light. The longest token wins, so @bordersStrong is not read as @borders followed by
    // Strong. A name may still be followed by other letters, so @bordersX gives #dcdcdcX. Matching
    // is case-sensitive, and unknown names, a lone @ and an @ before a space are left as written.
    const struct
    {
        const char* sheet;
        const char* expanded;
    } cases[] = {
        {"@bordersStrong", "#c8c8c8"},
        {"@bordersMid", "#dcdcdc"},
        {"@highlightLight", "#00a2ff"},
        {"@highlightPressed", "#0f6bb5"},
        {"@bordersX", "#dcdcdcX"},
        {"@WindowBg", "@WindowBg"},
        {"@nope", "@nope"},
        {"a @ b", "a @ b"},
        {"@", "@"},
        {"QWidget { background: @windowBg; color: @textColor; }",
         "QWidget { background: #ffffff; color: #000000; }"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OvTheme::expandStyleSheet(c.sheet), c.expanded) << c.sheet;
}

TEST_F(OvThemeTest, darkSheetReplacesOnlyTheTokens)
{
    OvTheme::setMode(OvTheme::Dark);
    // mode() answers what setMode set.
    EXPECT_EQ(OvTheme::mode(), OvTheme::Dark);
    EXPECT_EQ(OvTheme::expandStyleSheet("QFrame { background: @windowBg; color: @textColor; border: 1px; }"),
              "QFrame { background: #2e3b4c; color: #dee0e4; border: 1px; }");
}

TEST_F(OvThemeTest, cssFragmentsNameTheModesColours)
{
    // The hint fragment adds italic; the error and warning fragments give only the colour.
    EXPECT_EQ(OvTheme::hintCss(), "color: #808080; font-style: italic;");
    EXPECT_EQ(OvTheme::errorCss(), "color: #b00020;");
    EXPECT_EQ(OvTheme::warningCss(), "color: #a06000;");
    OvTheme::setMode(OvTheme::Dark);
    EXPECT_EQ(OvTheme::hintCss(), "color: #969aa4; font-style: italic;");
}

// The child re-runs this executable with only this test, so it sees the mode as a new process has it.
TEST_F(OvThemeTest, freshProcessStartsLight)
{
    // The default "fast" style forks, so the child would inherit the parent's mode; "threadsafe"
    // starts the binary anew.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The child exits 0 only if the mode, isDark and windowBg all show Light; the empty pattern
    // accepts any stderr.
    EXPECT_EXIT(std::exit(OvTheme::mode() == OvTheme::Light && !OvTheme::isDark() &&
                                  OvTheme::windowBg().name() == "#ffffff"
                              ? 0
                              : 1),
                testing::ExitedWithCode(0), "");
}
