/*
 * Helpers for the rendering tests: builders of committed shapes with an unlit single-colour
 * material, a view framed so that model coordinates map to known pixels, and probes that compare
 * and count pixel colours. pixelOf relies on the framing set by makeView, so the two must change
 * together.
 */
#include "HxGLTestSupport.h"

#include "HxBndBox.h"
#include "HxManager.h"
#include "HxMaterial.h"
#include "HxSceneWidget.h"
#include "HxShape.h"
#include "HxSceneBase.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdlib>

namespace HxGLTestSupport
{
boost::shared_ptr<HxMaterial> flatMaterial(const HxColor3& color)
{
    auto material = boost::make_shared<HxMaterial>(color);
    material->setEdgeColor(color);
    material->setPointColor(color);
    // Unlit, so the tests can expect the material colour itself at their probes.
    material->unlit = true;
    return material;
}

boost::shared_ptr<HxShape> quad(const std::vector<HxVertex>& corners,
                                const boost::shared_ptr<HxMaterial>& material)
{
    auto shape = boost::make_shared<HxShape>();
    auto face = boost::make_shared<HxShapeFace>();
    face->vertices() = corners;
    // Two triangles that share corner 0 and the diagonal 0-2, so the corners must be given in
    // order around the quad.
    face->triangles() = {HxTriangle(0, 1, 2), HxTriangle(0, 2, 3)};
    shape->faces().push_back(face);
    shape->material() = material;
    shape->commitChanges();
    return shape;
}

boost::shared_ptr<HxShape> rectangle(double x0, double y0, double x1, double y1, double z,
                                     const boost::shared_ptr<HxMaterial>& material)
{
    // Texture u runs from 0 at x0 to 1 at x1, while v stays 0.
    return quad({HxVertex(x0, y0, z, 0, 0, 1, 0, 0), HxVertex(x1, y0, z, 0, 0, 1, 1, 0),
                 HxVertex(x1, y1, z, 0, 0, 1, 1, 0), HxVertex(x0, y1, z, 0, 0, 1, 0, 0)},
                material);
}

boost::shared_ptr<HxShape> edge(int edgeType, const std::vector<HxVertex>& points,
                                const boost::shared_ptr<HxMaterial>& material)
{
    auto shape = boost::make_shared<HxShape>();
    auto line = boost::make_shared<HxShapeEdge>();
    line->vertices() = points;
    // Indices 0 to n-1 in order; the edge type decides how they are joined.
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        line->indices().push_back(i);
    line->edgeType() = edgeType;
    shape->edges().push_back(line);
    shape->material() = material;
    shape->commitChanges();
    return shape;
}

std::unique_ptr<HxSceneWidget> makeView(const boost::shared_ptr<HxSceneBase>& scene, int width, int height)
{
    auto view = std::make_unique<HxSceneWidget>(HxManager::instance().format);
    view->setFixedSize(width, height);
    view->setBackground(HxColor3(1, 1, 1));
    view->setWorkPlane(100.0, 10, 10, false, false, false, false);
    view->showAxes = false;
    view->setProjection(Hx::Orthographic);
    view->setViewPoint(Hx::Top);
    view->setScene(scene, false);
    HxBndBox box;
    box.add(-1, -1, -1);
    box.add(1, 1, 1);
    // Fitting to a box 2 units wide makes the frame height span 2 model units, which pixelOf
    // assumes.
    view->fitBoundingBoxTight(box);
    return view;
}

QPoint pixelOf(const QImage& frame, double x, double y)
{
    // Model units per pixel, from 2 units over the frame height: at 200 x 200 this is 0.01, so
    // (0.5, 0.5) lands on (floor(100 + 50), floor(100 - 50)) = (150, 50); y is subtracted because
    // image rows grow downwards.
    const double perPixel = 2.0 / frame.height();
    return QPoint(static_cast<int>(std::floor(frame.width() / 2.0 + x / perPixel)),
                  static_cast<int>(std::floor(frame.height() / 2.0 - y / perPixel)));
}

int colorDistance(const QColor& a, const QColor& b)
{
    // Largest channel difference, alpha ignored: (255, 128, 128) against (255, 127, 130) gives 2.
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

int countPixels(const QImage& frame, const QColor& color, int tolerance)
{
    int count = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            count += colorDistance(frame.pixelColor(x, y), color) <= tolerance ? 1 : 0;
    return count;
}

QColor toColor(const HxColor3& color)
{
    return QColor::fromRgbF(color.r(), color.g(), color.b());
}
} // namespace HxGLTestSupport
