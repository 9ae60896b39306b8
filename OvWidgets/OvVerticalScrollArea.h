#pragma once

#include "OvWidgetsExport.h"

#include <QScrollArea>

// A scroll area for a column of controls: never scrolls sideways (it widens to its widget's minimum
// width plus the scroll bar instead) and ignores the mouse wheel, so wheeling over the column neither
// scrolls it nor reaches the widgets around it.
class OVWIDGETS_EXPORT OvVerticalScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit OvVerticalScrollArea(QWidget* parent = nullptr);

    // Sees the resizes of the area's widget (QScrollArea::setWidget installs the area as its filter).
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void wheelEvent(QWheelEvent* event) override;
};
