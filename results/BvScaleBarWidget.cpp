/*
 * Draws a metric ruler for a 3D view and keeps it in step with the view's world length per pixel.
 * The constructor hooks onSceneRendered to the view's renderDone signal. While the ruler is
 * active, each rendered frame calls refresh, which stores the new scale and schedules a repaint
 * only when it changed. paintEvent hands the stored scale to the static drawScaleBar, which other
 * code can call with its own rect and scale.
 */
#include "BvScaleBarWidget.h"

#include "HxGLWidget.h"

#include <QPainter>
#include <QPen>
#include <QVariant>
#include <algorithm>
#include <cmath>

BvScaleBarWidget::BvScaleBarWidget(HxGLWidget* view, QWidget* parent) : BvWidget(parent), m_view(view)
{
    setProperty("styletype", QStringLiteral("BvStyle"));
    // 34 pixels, the same as bandHeight(1.0).
    setFixedHeight(34);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Stays hidden until setMetricViewActive(true); m_active starts false to match.
    hide();
    if (m_view)
        connect(m_view, &HxGLWidget::renderDone, this, &BvScaleBarWidget::onSceneRendered);
}

void BvScaleBarWidget::setMetricViewActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    setVisible(active);
    if (active)
        refresh();
}

void BvScaleBarWidget::onSceneRendered()
{
    if (m_active)
        refresh();
}

void BvScaleBarWidget::refresh()
{
    if (!m_view)
        return;
    const double v = m_view->worldLengthPerPixel();
    if (!(v > 0.0) || !std::isfinite(v))
        return;
    // Also taken on the first valid value, while m_metresPerPixel is still 0.
    if (!(m_metresPerPixel > 0.0) || std::abs(v - m_metresPerPixel) > m_metresPerPixel * 1e-9)
    {
        m_metresPerPixel = v;
        update();
    }
}

void BvScaleBarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(46, 59, 76));
    if (m_metresPerPixel > 0.0)
        drawScaleBar(painter, rect(), m_metresPerPixel, QColor("#ffffff"), 1.0);
}

int BvScaleBarWidget::bandHeight(double scale)
{
    return qRound(34 * scale);
}

QString BvScaleBarWidget::formatLength(double metres)
{
    // Traced: 2.5 gives "2.5 m", 0.2 gives "20 cm" and 0.004 gives "4 mm". Numbers keep at most 4
    // significant digits.
    double value = 1000 * metres;
    QString unit = "mm";
    if (metres >= 1)
    {
        value = metres;
        unit = "m";
    }
    else if (metres >= 0.01)
    {
        value = 100 * metres;
        unit = "cm";
    }
    return QString("%1 %2").arg(QString::number(value, 'g', 4), unit);
}

void BvScaleBarWidget::drawScaleBar(QPainter& painter, const QRect& rect, double m, const QColor& colour,
                                    double s)
{
    if (!(m > 0.0) || !std::isfinite(m) || !(s > 0.0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    const int margin = qRound(10 * s);
    const int left = rect.left() + margin;
    const int right = rect.right() - margin;
    const int available = right - left;
    // The ruler's world length spans at most 120 scaled pixels, or the whole usable width if that
    // is narrower.
    const double length = std::min<double>(available, 120 * s) * m;
    if (available <= 8 || !(length > 0.0) || !std::isfinite(length))
    {
        painter.restore();
        return;
    }

    // Rounds length down to 1, 2 or 5 times a power of ten. Example: m = 0.01, 500 pixels free, s
    // = 1 gives length 1.2, p 1, r 1.2, nice 1 m and interval 100 pixels.
    const double p = std::pow(10.0, std::floor(std::log10(length)));
    const double r = length / p;
    const double nice = r >= 5 ? 5 * p : (r >= 2 ? 2 * p : p);
    const double interval = nice / m;
    if (interval < 8)
    {
        painter.restore();
        return;
    }
    // The leading digit of nice (1, 2 or 5), rounded so floating error in the division cannot drop
    // it a step. A 2 splits into 4 minor steps of 0.5 each; 1 and 5 split into 5.
    const int lead = static_cast<int>(nice / std::pow(10.0, std::floor(std::log10(nice))) + 0.5);
    const int sub = lead == 2 ? 4 : 5;
    const double minor = interval / sub;

    QFont font = painter.font();
    font.setPointSizeF(8 * s);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int labelTop = rect.top() + qRound(3 * s);
    const int baseline = rect.bottom() - qRound(4 * s);
    const int majorTop = baseline - qRound(8 * s);
    const int minorTop = baseline - qRound(4 * s);

    QPen majorPen(colour);
    majorPen.setWidthF(1.4 * s);
    QPen minorPen(colour);
    minorPen.setWidthF(0.7 * s);
    painter.setPen(majorPen);
    painter.drawLine(left, baseline, right, baseline);

    // Walks minor ticks from left until past right, and every sub-th one is a major tick. The
    // count bound only caps the loop.
    for (int i = 0; i < 100000; ++i)
    {
        const double x = left + i * minor;
        if (x > right + 0.5)
            break;
        const int X = static_cast<int>(x + 0.5);
        if (i % sub != 0)
        {
            painter.setPen(minorPen);
            painter.drawLine(X, baseline, X, minorTop);
            continue;
        }
        painter.setPen(majorPen);
        painter.drawLine(X, baseline, X, majorTop);
        // i / sub is integer division, the major tick's index, so labels read 0, nice, 2 nice and
        // so on.
        const QString label = i == 0 ? QString("0") : formatLength((i / sub) * nice);
        const int w = metrics.boundingRect(label).width();
        const int half = w / 2;
        // A label that would stick out of rect is skipped, while its tick stays.
        if (X - half - 2 >= rect.left() && X + half + 2 <= rect.right())
        {
            painter.drawText(QRect(X - half - 2, labelTop, w + 4, majorTop - labelTop - 2),
                             Qt::AlignHCenter | Qt::AlignBottom, label);
        }
    }
    painter.restore();
}
