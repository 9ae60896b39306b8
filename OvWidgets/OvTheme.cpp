/*
 * Holds one process-wide mode and answers every colour by picking its light or dark value at call
 * time, so a mode change affects only later calls and style sheets already expanded keep their old
 * colours. expandStyleSheet substitutes colour tokens from a name table built once and sorted
 * longest first. The CSS helpers format the current error, warning and hint colours.
 */
#include "OvTheme.h"

#include <algorithm>
#include <vector>

namespace
{
OvTheme::Mode currentMode = OvTheme::Light;

QColor pick(QRgb light, QRgb dark)
{
    // A QColor built from a QRgb ignores the top byte and is opaque, so 0x2e3b4c reads back as
    // #2e3b4c.
    return QColor(currentMode == OvTheme::Dark ? dark : light);
}

struct Token
{
    QString name;
    // Points at the colour function rather than a value, so each expansion reads the mode current
    // at that moment.
    QColor (*color)();
};

// The token table, longest name first; built on first use.
const std::vector<Token>& tokensLongestFirst()
{
    // A function-local static, so the table is built and sorted once, on the first expansion.
    static const std::vector<Token> tokens = []
    {
        std::vector<Token> list = {
            {"windowBg", &OvTheme::windowBg},
            {"panelBg", &OvTheme::panelBg},
            {"barBg", &OvTheme::barBg},
            {"barHover", &OvTheme::barHover},
            {"textColor", &OvTheme::textColor},
            {"textOnBar", &OvTheme::textOnBar},
            {"borders", &OvTheme::borders},
            {"bordersMid", &OvTheme::bordersMid},
            {"bordersStrong", &OvTheme::bordersStrong},
            {"highlight", &OvTheme::highlight},
            {"highlightLight", &OvTheme::highlightLight},
            {"highlightPressed", &OvTheme::highlightPressed},
            {"linkColor", &OvTheme::linkColor},
            {"textHi", &OvTheme::textHi},
            {"tbHover", &OvTheme::tbHover},
            {"tbOn", &OvTheme::tbOn},
            {"dialogBg", &OvTheme::dialogBg},
            {"buttonBg", &OvTheme::buttonBg},
            {"baseBg", &OvTheme::baseBg},
            {"altBaseBg", &OvTheme::altBaseBg},
            {"scrollHandle", &OvTheme::scrollHandle},
            {"tooltipBg", &OvTheme::tooltipBg},
            {"tooltipText", &OvTheme::tooltipText},
            {"placeholderText", &OvTheme::placeholderText},
            {"disabledText", &OvTheme::disabledText},
            {"selectionBg", &OvTheme::selectionBg},
            {"selectedText", &OvTheme::selectedText},
            {"hintText", &OvTheme::hintText},
            {"errorText", &OvTheme::errorText},
            {"warningText", &OvTheme::warningText},
            {"chartBg", &OvTheme::chartBg},
            {"chartAxis", &OvTheme::chartAxis},
            {"chartGrid", &OvTheme::chartGrid},
        };
        // A stable sort keeps equal-length names in table order. Longest first matters for
        // highlight too: replacing "@highlight" first would turn "@highlightLight" into
        // "#1883d7Light".
        std::stable_sort(list.begin(), list.end(),
                         [](const Token& a, const Token& b) { return a.name.size() > b.name.size(); });
        return list;
    }();
    return tokens;
}
} // namespace

void OvTheme::setMode(Mode mode)
{
    // Only changes what later calls return; nothing already painted or expanded is updated here.
    currentMode = mode;
}

OvTheme::Mode OvTheme::mode()
{
    return currentMode;
}

bool OvTheme::isDark()
{
    return currentMode == Dark;
}

bool OvTheme::useDarkIcons()
{
    return false;
}

// clang-format off
QColor OvTheme::windowBg()         { return pick(0xffffff, 0x2e3b4c); }
QColor OvTheme::panelBg()          { return pick(0xffffff, 0x38475c); }
QColor OvTheme::barBg()            { return pick(0x30343f, 0x26323d); }
QColor OvTheme::barHover()         { return pick(0x4e525d, 0x384657); }
QColor OvTheme::textColor()        { return pick(0x000000, 0xdee0e4); }
QColor OvTheme::textOnBar()        { return pick(0xffffff, 0xe8eaee); }
QColor OvTheme::borders()          { return pick(0xdcdcdc, 0x4d637f); }
QColor OvTheme::bordersMid()       { return pick(0xdcdcdc, 0x4d637f); }
QColor OvTheme::bordersStrong()    { return pick(0xc8c8c8, 0x5a7ca0); }
QColor OvTheme::highlight()        { return pick(0x1883d7, 0x1883d7); }
QColor OvTheme::highlightLight()   { return pick(0x00a2ff, 0x00a2ff); }
QColor OvTheme::highlightPressed() { return pick(0x0f6bb5, 0x0f6bb5); }
QColor OvTheme::linkColor()        { return pick(0x1883d7, 0x00a2ff); }
QColor OvTheme::textHi()           { return pick(0x0078d7, 0x1883d7); }
QColor OvTheme::tbHover()          { return pick(0xf0f0f0, 0x485c76); }
QColor OvTheme::tbOn()             { return pick(0xdcdcdc, 0x5c7798); }
QColor OvTheme::dialogBg()         { return pick(0xefefef, 0x2e3b4c); }
QColor OvTheme::buttonBg()         { return pick(0xefefef, 0x38475c); }
QColor OvTheme::baseBg()           { return pick(0xffffff, 0x26323d); }
QColor OvTheme::altBaseBg()        { return pick(0xf7f7f7, 0x2a3745); }
QColor OvTheme::scrollHandle()     { return pick(0x969696, 0x969aa4); }
QColor OvTheme::tooltipBg()        { return pick(0xdfe7f1, 0xdfe7f1); }
QColor OvTheme::tooltipText()      { return pick(0x1a222c, 0x1a222c); }
QColor OvTheme::placeholderText()  { return pick(0x969696, 0x969aa4); }
QColor OvTheme::disabledText()     { return pick(0x8c8c8c, 0x787c86); }
QColor OvTheme::selectionBg()      { return pick(0xcde5f7, 0x41546c); }
// Follows textColor in both modes.
QColor OvTheme::selectedText()     { return textColor(); }
QColor OvTheme::hintText()         { return pick(0x808080, 0x969aa4); }
QColor OvTheme::errorText()        { return pick(0xb00020, 0xff5a5a); }
QColor OvTheme::warningText()      { return pick(0xa06000, 0xe8a848); }
QColor OvTheme::chartBg()          { return pick(0xffffff, 0x26323d); }
QColor OvTheme::chartAxis()        { return pick(0x909090, 0x5a7ca0); }
QColor OvTheme::chartGrid()        { return pick(0xc8c8c8, 0x405064); }
// The same colour as altBaseBg in both modes.
QColor OvTheme::tabInactiveBg()    { return altBaseBg(); }
// clang-format on

QString OvTheme::errorCss()
{
    // name() gives a lowercase #rrggbb, so in light mode this is "color: #b00020;".
    return QString("color: %1;").arg(errorText().name());
}

QString OvTheme::warningCss()
{
    return QString("color: %1;").arg(warningText().name());
}

QString OvTheme::hintCss()
{
    return QString("color: %1; font-style: italic;").arg(hintText().name());
}

QString OvTheme::expandStyleSheet(const QString& styleSheet)
{
    QString expanded = styleSheet;
    for (const Token& token : tokensLongestFirst())
        expanded.replace(QLatin1Char('@') + token.name, token.color().name(), Qt::CaseSensitive);
    return expanded;
}
