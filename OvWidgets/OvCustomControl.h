#pragma once

#include "OvWidgetsExport.h"

class QWidget;

// The custom control elements through which the library's panel, task headers and notification bars
// leave their look to the host's widget style. Qt's own styles draw nothing for them.
class OVWIDGETS_EXPORT OvCustomControl
{
public:
    // Offsets from QStyle::CE_CustomBase.
    enum Element
    {
        TaskPanel = 1,
        TaskHeader = 2,
        NotificationProgressBar = 3
    };

    OvCustomControl() = delete;

    // Asks the widget's style to draw the element over the whole widget, with a plain QStyleOption
    // (version 1) initialised from the widget. Call from the widget's paintEvent.
    static void draw(QWidget* widget, Element element);
};
