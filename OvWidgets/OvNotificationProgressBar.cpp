/*
 * Builds a bold, centred plain-text title above a 16-pixel progress bar without text, and maps a
 * fraction onto the bar's range. Painting draws only the custom background element through
 * OvCustomControl; the title and bar paint themselves as children.
 */
#include "OvNotificationProgressBar.h"

#include "OvCustomControl.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

OvNotificationProgressBar::OvNotificationProgressBar(QWidget* parent) : QWidget(parent)
{
    m_titleLabel = new QLabel(tr("Task"), this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    QFont bold = m_titleLabel->font();
    bold.setWeight(75);
    m_titleLabel->setFont(bold);
    m_titleLabel->setAlignment(Qt::AlignCenter);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_progressBar->setFixedHeight(16);
    m_progressBar->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_progressBar);
}

void OvNotificationProgressBar::setPercentage(double p)
{
    if (std::isnan(p))
        return;
    p = std::clamp(p, 0.0, 1.0);
    const double minimum = m_progressBar->minimum();
    // Computed in double so that a range as wide as the whole int range cannot overflow.
    const double span = static_cast<double>(m_progressBar->maximum()) - minimum;
    // For the range 0–100 and p = 0.456, span * p is 45.6, truncated to 45.
    m_progressBar->setValue(static_cast<int>(minimum + std::trunc(span * p)));
}

void OvNotificationProgressBar::paintEvent(QPaintEvent*)
{
    OvCustomControl::draw(this, OvCustomControl::NotificationProgressBar);
}
