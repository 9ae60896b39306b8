#pragma once

#include "HxColor3.h"
#include "HxVertex.h"

#include <QColor>
#include <QImage>
#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

class HxMaterial;
class HxSceneWidget;
class HxShape;
class HxSceneBase;

// Shapes, views and pixel probes shared by the rendering tests and the benchmark.
namespace HxGLTestSupport
{
// An unlit material of one colour (faces, edges and points alike), opacity 1.
boost::shared_ptr<HxMaterial> flatMaterial(const HxColor3& color);
// A committed shape holding one face of two triangles over the four vertices (counter-clockwise).
boost::shared_ptr<HxShape> quad(const std::vector<HxVertex>& corners,
                                const boost::shared_ptr<HxMaterial>& material);
// The axis-aligned rectangle [x0, x1] x [y0, y1] at height z, normal +z, texture u across x, v = 0.
boost::shared_ptr<HxShape> rectangle(double x0, double y0, double x1, double y1, double z,
                                     const boost::shared_ptr<HxMaterial>& material);
// A committed shape with one edge of the type through the points (indices 0, 1, 2, ...).
boost::shared_ptr<HxShape> edge(int edgeType, const std::vector<HxVertex>& points,
                                const boost::shared_ptr<HxMaterial>& material);

// A hidden scene view of the size, white background, orthographic Top, showing the scene and
// fitted tightly to the box [-1, 1] x [-1, 1] (0.01 model units per pixel at 200 x 200).
std::unique_ptr<HxSceneWidget> makeView(const boost::shared_ptr<HxSceneBase>& scene, int width = 200,
                                        int height = 200);
// The frame pixel of a model point at z = 0 in a view made by makeView.
QPoint pixelOf(const QImage& frame, double x, double y);
// Largest difference of the red, green and blue channels.
int colorDistance(const QColor& a, const QColor& b);
// Number of pixels within tolerance of the colour.
int countPixels(const QImage& frame, const QColor& color, int tolerance = 2);
QColor toColor(const HxColor3& color);
} // namespace HxGLTestSupport
