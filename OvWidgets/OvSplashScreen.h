#pragma once

#include "OvWidgetsExport.h"

#include <QColor>
#include <QRect>
#include <QSplashScreen>

// A splash screen that writes its status text into a chosen rectangle of its picture, in a chosen
// colour and alignment. Until a rectangle is set, no text is drawn.
class OVWIDGETS_EXPORT OvSplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    explicit OvSplashScreen(const QPixmap& pixmap = QPixmap(), Qt::WindowFlags f = Qt::WindowFlags());

    // alignment: Qt::Alignment flags, possibly with Qt::TextFlag flags.
    void setMessageRect(QRect rect, const QColor& color, int alignment);
    // Stores the text and repaints at once.
    void showStatusMessage(const QString& text);

protected:
    void drawContents(QPainter* painter) override;

private:
    QString m_message;
    QColor m_textColor;
    QRect m_messageRect;
    int m_alignment = Qt::AlignLeft | Qt::AlignTop;
};
