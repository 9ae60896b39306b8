/*
 * Shows a splash picture with a status text drawn in the rectangle, colour and alignment last
 * given to setMessageRect.
 */
#include "OvSplashScreen.h"

#include <QPainter>

OvSplashScreen::OvSplashScreen(const QPixmap& pixmap, Qt::WindowFlags f) : QSplashScreen(pixmap, f) {}

void OvSplashScreen::setMessageRect(QRect rect, const QColor& color, int alignment)
{
    m_messageRect = rect;
    m_textColor = color;
    m_alignment = alignment;
}

void OvSplashScreen::showStatusMessage(const QString& text)
{
    m_message = text;
    // An immediate repaint, so the message shows even while the event loop is not yet running.
    QWidget::repaint();
}

void OvSplashScreen::drawContents(QPainter* painter)
{
    painter->setPen(m_textColor);
    painter->drawText(m_messageRect, m_alignment, m_message);
}
