#pragma once

#include "BvWidget.h"

class HxGLWidget;
class QColor;
class QPainter;
class QRect;

// The metric ruler under the 3D view: a baseline across the width with a labelled major tick every
// "nice" length (a 1-2-5 step at most 120 pixels long) and 4 or 5 minor ticks in between. Shown only
// while the view is metric (top view, orthographic); follows the view's scale after every frame. Its
// drawing routine also draws the ruler band under report images. GUI thread only.
class BvScaleBarWidget : public BvWidget
{
    Q_OBJECT

public:
    // view (lent, may be null) is the 3D view whose scale is shown.
    explicit BvScaleBarWidget(HxGLWidget* view, QWidget* parent = nullptr);

    // Draws the ruler into rect for metresPerPixel metres per pixel, every length times scale.
    // Draws nothing for a non-positive or non-finite scale, a rect too narrow or an interval under 8
    // pixels.
    static void drawScaleBar(QPainter& painter, const QRect& rect, double metresPerPixel,
                             const QColor& colour, double scale);
    // Height of a ruler band at scale: qRound(34 x scale) pixels.
    static int bandHeight(double scale);
    // "1 m", "20 cm", "5 mm": metres from 1 m up, centimetres from 1 cm, millimetres below.
    static QString formatLength(double metres);

    double metresPerPixel() const { return m_metresPerPixel; }
    bool isMetricViewActive() const { return m_active; }

public slots:
    // Shows (and refreshes) or hides the ruler.
    void setMetricViewActive(bool active);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void onSceneRendered();

private:
    // Takes the view's scale; repaints only when it changed by more than one part in 10^9.
    void refresh();

    HxGLWidget* m_view;
    double m_metresPerPixel = 0.0;
    bool m_active = false;
};
