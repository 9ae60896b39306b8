/*
 * Builds the colour-map textures of the result display. There are three maps: a fixed nine-stop
 * result map, a usage-factor map whose stop positions are divided by the display top, and a
 * three-texel plastic-status table. makeColorMapImage sorts the stops and samples one row of
 * colours through interpolateColorTable. It then copies that row into every scan line, so each
 * column holds one colour.
 */
#include "BvColorMaps.h"

#include <algorithm>
#include <cmath>

namespace
{
// Upper bound on the side of a generated image; a request beyond it gets a null image.
const int maxImageSize = 4096;

QRgb opaque(double r, double g, double b)
{
    // Clamps each channel to 0..1 and rounds to 0..255: 0.5 gives lround(127.5) = 128, and -0.2
    // gives 0. qRgb makes the result fully opaque.
    auto channel = [](double x) { return static_cast<int>(std::lround(std::clamp(x, 0.0, 1.0) * 255.0)); };
    return qRgb(channel(r), channel(g), channel(b));
}

const QGradientStops& resultStops()
{
    // Built once per thread on first call and returned by reference.
    thread_local const QGradientStops stops = {
        {0.0, QColor(16, 0, 127)},     {0.125, QColor(30, 0, 244)},  {0.25, QColor(33, 116, 251)},
        {0.375, QColor(41, 246, 254)}, {0.5, QColor(118, 255, 145)}, {0.625, QColor(239, 255, 63)},
        {0.75, QColor(253, 139, 36)},  {0.875, QColor(253, 20, 18)}, {1.0, QColor(142, 0, 10)}};
    return stops;
}
} // namespace

QImage makeResultColorMapImage(int size)
{
    return makeColorMapImage(resultStops(), size);
}

QImage makeUsageFactorColorMapImage(double maxValue)
{
    const QColor green(50, 255, 50);
    const QColor orange(253, 139, 36);
    const QColor red(255, 0, 0);
    // A zero, negative, NaN or infinite top falls back to 1.
    const double x = (std::isfinite(maxValue) && maxValue > 0.0) ? maxValue : 1.0;
    QGradientStops stops = {{0.0, green}};
    if (x > 0.8)
    {
        // Positions are value / x, so maxValue 2 gives green to 0.395, orange from 0.4 to 0.495
        // and red from 0.5. The 0.01-wide gaps make the colour changes nearly hard.
        stops << QGradientStop(0.79 / x, green) << QGradientStop(0.8 / x, orange);
        if (x > 1.0)
            stops << QGradientStop(0.99 / x, orange) << QGradientStop(1.0 / x, red)
                  << QGradientStop(1.0, red);
        else
            stops << QGradientStop(1.0, orange);
    }
    else
    {
        stops << QGradientStop(1.0, green);
    }
    return makeColorMapImage(stops, 256);
}

QImage makePlasticStatusImage()
{
    // One texel per status: drawn without filtering, every point shows the status nearest to its
    // value, never a blend of two.
    const QRgb table[3] = {qRgb(255, 255, 255), qRgb(60, 200, 60), qRgb(220, 40, 40)};
    QImage image(3, 1, QImage::Format_RGB32);
    for (int i = 0; i < 3; ++i)
        image.setPixel(i, 0, table[i]);
    return image;
}

QImage makeColorMapImage(const QGradientStops& stops, int a)
{
    // Rejects sizes of 0, negative sizes and sizes above 4096 before any allocation.
    if (a < 1 || a > maxImageSize)
        return QImage();
    QGradientStops sorted = stops;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QGradientStop& l, const QGradientStop& r) { return l.first < r.first; });
    const double lo = sorted.isEmpty() ? 0.0 : sorted.first().first;
    const double hi = sorted.isEmpty() ? 1.0 : sorted.last().first;
    const std::vector<QRgb> colors = interpolateColorTable(sorted, lo, hi, a);
    QImage image(a, a, QImage::Format_RGB32);
    for (int y = 0; y < a; ++y)
    {
        // An RGB32 pixel is one 32-bit QRgb, so the a sampled colours fill exactly one row.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy(colors.begin(), colors.end(), line);
    }
    return image;
}

std::vector<QRgb> interpolateColorTable(const QGradientStops& stops, double lowPos, double highPos, int c)
{
    std::vector<QRgb> colors;
    if (c < 1)
        return colors;
    colors.reserve(static_cast<size_t>(c));
    QGradientStops sorted = stops;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QGradientStop& l, const QGradientStop& r) { return l.first < r.first; });
    const double span = highPos - lowPos;
    // No stops, a single stop, a zero, negative or NaN span, or an infinite span all give one flat
    // colour.
    if (sorted.size() < 2 || !(span > 0.0) || !std::isfinite(span))
    {
        const QRgb only = sorted.isEmpty() ? qRgb(0, 0, 0) : (sorted.first().second.rgb() | 0xff000000u);
        colors.assign(static_cast<size_t>(c), only);
        return colors;
    }
    std::vector<double> position;
    for (const QGradientStop& stop : sorted)
        position.push_back((stop.first - lowPos) / span);
    const int last = sorted.size() - 1;
    int j = 0;
    for (int e = 0; e < c; ++e)
    {
        // The samples never reach 1: c = 4 gives w = 0, 0.25, 0.5 and 0.75. j only moves forward
        // because w only grows.
        const double w = static_cast<double>(e) / c;
        // Close stops may let w pass several of them between two colours.
        while (j + 1 < last && w > position[j + 1])
            ++j;
        const QColor& a = sorted[j].second;
        const QColor& b = sorted[j + 1].second;
        const double length = position[j + 1] - position[j];
        // Coinciding stops: the upper colour wins, which makes a hard step.
        if (!(length > 0.0))
        {
            colors.push_back(opaque(b.redF(), b.greenF(), b.blueF()));
            continue;
        }
        // t runs from 0 to 1 inside the segment. With positions 0.25 and 0.5 and w = 0.3, t = 0.2.
        // A w beyond the end stops extrapolates, and opaque clamps the channels.
        const double t = (w - position[j]) / length;
        colors.push_back(opaque(a.redF() + (b.redF() - a.redF()) * t,
                                a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t));
    }
    return colors;
}
