#pragma once

#include <QGradientStops>
#include <QImage>
#include <QRgb>
#include <vector>

// The colour-map images of the result display: the texture of the result mesh and of its legend.
// Column i of an image is the colour of the value at u = i / width of the display range.

// The nine-stop result map (dark blue to dark red), `size` pixels square; the result mesh uses 32.
QImage makeResultColorMapImage(int size);

// The traffic-light map of usage factors for the display range 0 .. maxValue, 256 pixels square:
// green below 0.79, orange from 0.8 to 0.99, red from 1.0. A top that is not positive or not
// finite stands for 1.
QImage makeUsageFactorColorMapImage(double maxValue);

// 3 x 1 pixels, one per status: white (elastic), green (unload-reload), red (plastic), so that
// u = status / 2 falls on pixels 0, 1 and 2. Meant for a texture without filtering.
QImage makePlasticStatusImage();

// An a x a image whose column i shows colour i of interpolateColorTable(stops, lo, hi, a), lo and
// hi being the smallest and largest stop position. A null image when a is outside 1 .. 4096.
QImage makeColorMapImage(const QGradientStops& stops, int a);

// c opaque colours sampled at w = e / c (e = 0 .. c-1) from the stops mapped onto 0..1 by
// (p - lo) / (hi - lo). Each colour comes from the segment that holds its w, however close the
// stops lie; a zero-length segment gives its upper stop's colour. Unsorted stops are sorted first;
// no stops give black, one stop or hi <= lo its first colour throughout.
std::vector<QRgb> interpolateColorTable(const QGradientStops& stops, double lowPos, double highPos, int c);
