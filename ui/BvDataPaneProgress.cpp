/*
 * Builds a bar and a percentage label side by side and shows a fraction on both: the bar in
 * thousandths, the label in whole percent.
 */
#include "BvDataPaneProgress.h"

#include "BvProgressBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QtMath>
#include <algorithm>

BvDataPaneProgress::BvDataPaneProgress(QWidget* parent) : QWidget(parent)
{
    m_bar = new BvProgressBar(this);
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_label = new QLabel(this);
    m_label->setStyleSheet(QStringLiteral("color: #00A2FF;"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar, 1);
    layout->addWidget(m_label);
    setProgress(0.0);
}

void BvDataPaneProgress::setProgress(double fraction)
{
    // NaN or infinity shows 0. For example, 0.4567 sets the bar to 457 and the label to "46 %".
    const double f = qIsFinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    m_bar->setValue(qRound(f * 1000.0));
    m_label->setText(QStringLiteral("%1 %").arg(qRound(f * 100.0)));
}
