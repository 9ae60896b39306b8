#pragma once

#include "OvWidgetsExport.h"

#include <QColor>
#include <QString>

// The widget library's palette: one process-wide mode (light or dark) and a fixed set of named
// colours with one value per mode. Style sheets may name colours as "@" + colour name and be
// expanded for the current mode. GUI thread only.
class OVWIDGETS_EXPORT OvTheme
{
public:
    enum Mode
    {
        Light = 0,
        Dark = 1
    };

    OvTheme() = delete;

    static void setMode(Mode mode);
    static Mode mode();
    static bool isDark();
    // Icons stay the light set in both modes.
    static bool useDarkIcons();

    static QColor windowBg();
    static QColor panelBg();
    static QColor barBg();
    static QColor barHover();
    static QColor textColor();
    static QColor textOnBar();
    static QColor borders();
    static QColor bordersMid();
    static QColor bordersStrong();
    static QColor highlight();
    static QColor highlightLight();
    static QColor highlightPressed();
    static QColor linkColor();
    static QColor textHi();
    static QColor tbHover();
    static QColor tbOn();
    static QColor dialogBg();
    static QColor buttonBg();
    static QColor baseBg();
    static QColor altBaseBg();
    static QColor scrollHandle();
    static QColor tooltipBg();
    static QColor tooltipText();
    static QColor placeholderText();
    static QColor disabledText();
    static QColor selectionBg();
    static QColor selectedText();
    static QColor hintText();
    static QColor errorText();
    static QColor warningText();
    static QColor chartBg();
    static QColor chartAxis();
    static QColor chartGrid();
    // Not a style-sheet token.
    static QColor tabInactiveBg();

    // "color: <errorText>;"
    static QString errorCss();
    // "color: <warningText>;"
    static QString warningCss();
    // "color: <hintText>; font-style: italic;"
    static QString hintCss();

    // Replaces every "@" + colour name (case-sensitive, longest name first, so "@bordersStrong" is not
    // read as "@borders" + "Strong") by the colour's "#rrggbb" for the current mode. Anything else,
    // text following a name included, is left as it is.
    static QString expandStyleSheet(const QString& styleSheet);
};
