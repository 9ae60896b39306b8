#pragma once

#include "OvWidgetsExport.h"

#include <QColor>
#include <QFrame>

// A colour swatch: shows its colour and lets the user pick another one in a colour dialog opened by
// releasing any mouse button over it.
class OVWIDGETS_EXPORT OvColorFrame : public QFrame
{
    Q_OBJECT
public:
    // White at start; the constructor's setColor emits colorChanged() once.
    explicit OvColorFrame(QWidget* parent = nullptr);

    const QColor& color() const { return m_color; }
    // Emits colorChanged(), also when the colour stays the same.
    void setColor(const QColor& color);

signals:
    void colorChanged();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_color;
};
