/*
 * Paints the text cut to the label's width with the elide mode, from a cached copy so painting
 * does no measuring. The cache is rebuilt on every resize and on every setText. With Qt::ElideNone
 * painting is left to QLabel and the cached copy is not drawn.
 */
#include "OvElidedLabel.h"

#include <QPainter>
#include <QResizeEvent>

OvElidedLabel::OvElidedLabel(const QString& text, QWidget* parent, Qt::WindowFlags f)
    : QLabel(text, parent, f)
{
    setSizePolicies();
}

OvElidedLabel::OvElidedLabel(QWidget* parent, Qt::WindowFlags f) : QLabel(parent, f)
{
    setSizePolicies();
}

void OvElidedLabel::setSizePolicies()
{
    // An ignored horizontal policy lets a layout give the label less than its size hint, which is
    // the only way eliding can happen.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize OvElidedLabel::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(text()), fontMetrics().height());
}

QSize OvElidedLabel::minimumSizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance("..."), fontMetrics().height());
}

void OvElidedLabel::setText(const QString& text)
{
    QLabel::setText(text);
    setSizePolicies();
    // The cut must be recomputed here because the width has not changed, so no resize event
    // follows a new text.
    cacheElidedText(width());
}

void OvElidedLabel::cacheElidedText(int width)
{
    m_elidedText = fontMetrics().elidedText(text(), m_elideMode, width, Qt::TextShowMnemonic);
}

void OvElidedLabel::paintEvent(QPaintEvent* event)
{
    if (m_elideMode == Qt::ElideNone)
    {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawText(rect(), static_cast<int>(alignment()), m_elidedText);
}

void OvElidedLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Takes the width from the event, the size the label now has, so the next paint uses a cut
    // that fits.
    cacheElidedText(event->size().width());
}
