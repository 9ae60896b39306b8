/*
 * Builds the list of views the report captures and draws the pictures it adds itself: a red
 * worst-point marker over a captured view, a faded mark in an image's top-right corner, and a
 * corrugation wave from a profile's section. reportShots fills each shot through addResultShot and
 * then sets marker and zoom fields on the check shots. The marker size comes from fontScale
 * through the two helpers, so drawWorstPointMarker and worstPointMarkerReach agree on how far the
 * marker reaches.
 */
#include "BvProfileBase.h"
#include "BvProfileType.h"
#include "BvProfiles.h"
#include "BvReportGenerator.h"
#include "BvReportShot.h"
#include "HxShapeEdge.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace
{
double markerRadius(double fontScale)
{
    return 15 * fontScale;
}

int markerPenWidth(double fontScale)
{
    return std::max(2, qRound(3 * fontScale));
}
} // namespace

// showFlag switches soil and top layers together; every result shot uses data.stepIndex.
void BvReportGenerator::addResultShot(std::vector<BvReportShot>& shots, const BvReportData& data,
                                      const QString& name, int resultKind, int component, bool showFlag)
{
    BvReportShot shot;
    shot.name = name;
    shot.viewStyle = 2;
    shot.resultView = true;
    shot.resultKind = resultKind;
    shot.component = component;
    shot.stepIndex = data.stepIndex;
    shot.showSoil = showFlag;
    shot.showTopLayers = showFlag;
    shots.push_back(shot);
}

// Order: geometry and mesh views, four result views, then one view per entry of data.checks. A
// check with a worst point gets a marker, plus a product zoom when worstProduct is not negative.
std::vector<BvReportShot> BvReportGenerator::reportShots(const BvReportData& data)
{
    std::vector<BvReportShot> shots;
    for (int style = 0; style < 2; ++style)
    {
        BvReportShot shot;
        shot.name = style == 0 ? "geometry" : "mesh";
        shot.viewStyle = style;
        shot.resultKind = 6;
        shots.push_back(shot);
    }
    addResultShot(shots, data, "out_disp", 0, 3, true);
    addResultShot(shots, data, "out_N", 2, 0, false);
    addResultShot(shots, data, "out_M", 2, 1, false);
    addResultShot(shots, data, "out_stress", 3, 2, false);
    for (const BvReportCheck& check : data.checks)
    {
        addResultShot(shots, data, QString("uf_%1").arg(check.checkId), 6, check.checkId, false);
        // back() is the shot just appended, and the reference is used before the next push_back
        // can move it.
        BvReportShot& shot = shots.back();
        shot.markPoint = check.hasWorstPoint;
        if (check.hasWorstPoint)
        {
            shot.markX = check.worstX;
            shot.markY = check.worstY;
            if (check.worstProduct >= 0)
            {
                shot.zoomMode = 1;
                shot.zoomProduct = check.worstProduct;
            }
        }
    }
    return shots;
}

// At fontScale 1: radius 15, pen max(2, 3) = 3, so the reach is 15 + 1.5 + 1 = 17.5 px; at 0.5:
// 7.5 + 1 + 1 = 9.5 px.
double BvReportGenerator::worstPointMarkerReach(double fontScale)
{
    // The cross's arms end inside the circle; the smoothed rim reaches a pixel further.
    return markerRadius(fontScale) + 0.5 * markerPenWidth(fontScale) + 1.0;
}

void BvReportGenerator::drawWorstPointMarker(QImage& image, double centerX, double centerY,
                                             double lengthPerPixel, double x, double y, double fontScale)
{
    // A non-positive, NaN or infinite scale, or an empty image, leaves the image unchanged.
    if (!(lengthPerPixel > 0) || !std::isfinite(lengthPerPixel) || image.isNull())
        return;
    // Model (centerX, centerY) maps to the image centre, with y flipped. For example, width 800
    // and 0.01 per pixel put x = centerX + 1 at px 500.
    const double px = (x - centerX) / lengthPerPixel + image.width() * 0.5;
    const double py = image.height() * 0.5 - (y - centerY) / lengthPerPixel;
    QPainter painter(&image);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(220, 20, 20), markerPenWidth(fontScale)));
    painter.setBrush(Qt::NoBrush);
    const double radius = markerRadius(fontScale);
    painter.drawEllipse(QPointF(px, py), radius, radius);
    const double l = 21 * fontScale * 0.7071067811865476;
    painter.drawLine(QPointF(px - l, py - l), QPointF(px + l, py + l));
    painter.drawLine(QPointF(px - l, py + l), QPointF(px + l, py - l));
}

void BvReportGenerator::drawReportMark(QImage& image)
{
    // Loaded once on the first call and reused afterwards.
    static const QImage mark = fadedImage(":/main/report-mark", 0.22, 512);
    if (image.isNull() || mark.isNull() || mark.width() <= 0)
        return;
    QPainter painter(&image);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double width = 0.1 * image.width();
    // The aspect ratio is kept. In a 1000 px wide image the mark is 100 px wide, placed at x 880,
    // y 20.
    const double height = width * mark.height() / mark.width();
    const double margin = 0.02 * image.width();
    painter.drawImage(QRectF(image.width() - margin - width, margin, width, height), mark);
}

QImage BvReportGenerator::corrugationImage(int profileType)
{
    // Types outside K70..K200, or a profile without a usable section or pitch, give a null image.
    if (profileType < BvProfileType::K70 || profileType > BvProfileType::K200)
        return QImage();
    const boost::shared_ptr<BvProfileBase> profile = BvProfiles::instance().getProfile(profileType);
    if (!profile || !profile->section() || profile->section()->vertices().size() < 2 ||
        !(profile->pitch() > 0))
        return QImage();
    // Six half waves: the section, then its mirror image back up to the crest, and so on.
    const std::vector<HxVertex>& section = profile->section()->vertices();
    const double pitch = profile->pitch();
    QPolygonF wave;
    for (int half = 0; half < 6; ++half)
        for (size_t k = 0; k < section.size(); ++k)
        {
            // Odd half waves walk the section backwards, mirrored as pitch − x, so consecutive
            // halves join end to end.
            const HxVertex& v = half % 2 == 0 ? section[k] : section[section.size() - 1 - k];
            wave << QPointF(half * pitch + (half % 2 == 0 ? v.x : pitch - v.x), v.y);
        }
    const QRectF extent = wave.boundingRect();
    const double width = 720, height = 200, pen = 8;
    // Fits the wave's width into 680 px, leaving 20 px on each side.
    const double scale = (width - 40) / extent.width();
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Model y up, image y down, the wave centred.
    painter.translate(width / 2, height / 2);
    painter.scale(scale, -scale);
    painter.translate(-extent.center());
    painter.setPen(QPen(QColor(31, 78, 121), pen / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(wave);
    return image;
}
