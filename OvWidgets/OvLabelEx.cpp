/*
 * Builds a row of a picture label and a text label with no margins and a trailing stretch. The
 * stretch takes the spare width, so both labels keep their own size and stay at the left edge.
 */
#include "OvLabelEx.h"

#include <QHBoxLayout>
#include <QLabel>

OvLabelEx::OvLabelEx(const QPixmap& pixmap, const QString& text, QWidget* parent) : QWidget(parent)
{
    setUi();
    m_pictureLabel->setPixmap(pixmap);
    m_textLabel->setTextFormat(Qt::RichText);
    m_textLabel->setText(text);
}

OvLabelEx::OvLabelEx(QWidget* parent) : QWidget(parent)
{
    setUi();
}

void OvLabelEx::setUi()
{
    m_pictureLabel = new QLabel(this);
    m_textLabel = new QLabel(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pictureLabel);
    layout->addWidget(m_textLabel);
    layout->addStretch(1);
}
