#pragma once

#include "OvWidgetsExport.h"

#include <QPixmap>
#include <QWidget>

class QLabel;

// A picture followed by a text, left-aligned in a row. The text is shown as rich text by design:
// callers escape any text that comes from files or users (QString::toHtmlEscaped) before passing it.
class OVWIDGETS_EXPORT OvLabelEx : public QWidget
{
    Q_OBJECT
public:
    OvLabelEx(const QPixmap& pixmap, const QString& text, QWidget* parent = nullptr);
    explicit OvLabelEx(QWidget* parent = nullptr);

private:
    void setUi();

    QLabel* m_pictureLabel = nullptr;
    QLabel* m_textLabel = nullptr;
};
