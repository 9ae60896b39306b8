// The result mesh's colours as drawn under the virtual X server: every drawn pixel shows the colour
// map's colour for its value. The hand-made model is undeformed and framed on [0, 2] x [0.4, 1.6]
// (0.005 model units per pixel in 400 x 400); its beam lies along y = 1 from node 9 (x = 0) over
// node 11 (x = 1) to node 10 (x = 2).
#include "BvColorMaps.h"
#include "BvDocumentData.h"
#include "BvModelMesh.h"
#include "BvResultTestModel.h"
#include "HxGLTestSupport.h"
#include "HxSceneWidget.h"
#include "HxTestScene.h"

#include <Eigen/Core>
#include <QImage>
#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>

using namespace HxGLTestSupport;

namespace
{
class BvModelMeshRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = makeView(scene, 400, 400);
        HxBndBox box;
        box.add(0.0, 0.4, 0.0);
        box.add(2.0, 1.6, 0.0);
        view->fitBoundingBoxTight(box);
        data.setSelectedStep(0);
        data.setDeformScale(0.0);
    }

    QImage frameOf(const boost::shared_ptr<BvMesh>& mesh)
    {
        result.build(mesh, data, {});
        result.rebuildGraphics();
        scene->setShapes(result.shapes());
        return view->grabScreenShotToImage();
    }

    QColor at(const QImage& frame, double x, double y) const
    {
        const Eigen::Vector3d centre = view->viewCenter();
        const double perPixel = view->worldLengthPerPixel();
        return frame.pixelColor(
            static_cast<int>(std::floor(frame.width() / 2.0 + (x - centre.x()) / perPixel)),
            static_cast<int>(std::floor(frame.height() / 2.0 - (y - centre.y()) / perPixel)));
    }

    boost::shared_ptr<HxTestScene> scene = boost::make_shared<HxTestScene>();
    std::unique_ptr<HxSceneWidget> view;
    BvDocumentData data;
    BvModelMesh result;
};
} // namespace

// M is 100 at node 9, 50 at node 11 and -300 at node 10: the diagram lies on one side of the beam
// near node 9 and on the other near node 10, at the map's two ends. Both sides show the map's colour,
// with and without the flipped sign. Regression: the part on one side was a back face, lit from
// behind to a quarter of its colour (near black).
TEST_F(BvModelMeshRender, momentDiagramShowsTheMapColourOnBothSides)
{
    struct Case
    {
        bool flip;
        double sideNear9; // +1: the diagram lies above the beam near node 9
        int texelNear9;
        int texelNear10;
    } cases[] = {{false, -1.0, 31, 0}, {true, 1.0, 0, 31}};
    const QImage map = makeResultColorMapImage(32);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flip ? "flipped" : "as computed");
        data.setResultKind(2);
        data.setResultComponent(1);
        data.setFlipBending(c.flip);
        data.setDiagramScale(4.0);
        const QImage frame = frameOf(BvResultTestModel::make());
        ASSERT_FALSE(frame.isNull());
        ASSERT_GT(result.diagramFactor(), 0.0);
        // Ordinates: 0.15 at node 9, 0.45 at node 10 (scale 4, 5 % of the diagonal sqrt 5 per 300).
        const QColor near9 = at(frame, 0.04, 1.0 + c.sideNear9 * 0.06);
        const QColor near10 = at(frame, 1.97, 1.0 - c.sideNear9 * 0.15);
        // Tolerance 40 per channel: the texture is sampled between neighbouring columns.
        EXPECT_LE(colorDistance(near9, map.pixelColor(c.texelNear9, 0)), 40) << near9.name().toStdString();
        EXPECT_LE(colorDistance(near10, map.pixelColor(c.texelNear10, 0)), 40) << near10.name().toStdString();
    }
}

// Element A (nodes 0, 1, 2, 4, 5, 8) is plastic and B elastic: the nodes they share hold the worst
// class, plastic. Each element shows its own class, and nowhere the class between them.
// Regression: the nodes' classes were blended, so B showed an "Unload-Reload" band.
TEST_F(BvModelMeshRender, plasticStatusShowsEachElementsOwnClass)
{
    boost::shared_ptr<BvMesh> mesh = BvResultTestModel::make();
    BvHistoryRecord& record = mesh->history[0];
    for (int i = 0; i <= 8; ++i)
    {
        const bool inA = i != 3 && i != 6 && i != 7;
        record.plasticStatus[2 * i] = inA ? 2.0 : 0.0;
        record.hasPlasticStatus[i] = true;
    }
    data.setResultKind(7);
    data.setResultComponent(0);
    view->setBackground(HxColor3(0.2f, 0.2f, 0.2f));
    const QImage frame = frameOf(mesh);
    ASSERT_FALSE(frame.isNull());
    const QImage classes = makePlasticStatusImage();
    const QColor elastic = classes.pixelColor(0, 0), unloadReload = classes.pixelColor(1, 0),
                 plastic = classes.pixelColor(2, 0);
    struct Probe
    {
        const char* where;
        double x;
        double y;
        QColor expected;
    } probes[] = {{"A's middle", 1.4, 0.5, plastic},
                  {"A beside the shared side", 1.0, 0.45, plastic},
                  {"B's middle", 0.6, 0.75, elastic},
                  {"B beside the shared side", 1.0, 0.55, elastic},
                  {"B's far corner", 0.05, 0.95, elastic}};
    for (const Probe& p : probes)
    {
        const QColor pixel = at(frame, p.x, p.y);
        EXPECT_LE(colorDistance(pixel, p.expected), 8) << p.where << ": " << pixel.name().toStdString();
    }
    EXPECT_EQ(countPixels(frame, unloadReload, 40), 0);
}
