// The report's plot capture under the virtual X server, on the hand-made result model in the
// document of the application manager (scene and model mesh from the installed factory).
#include "BvReportImageGrabDialog.h"
#include "BvApplicationManager.h"
#include "BvColorBar.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvDocumentViewFactory.h"
#include "BvModelMesh.h"
#include "BvProductBuildCache.h"
#include "BvProductBuilder.h"
#include "BvResultTestModel.h"
#include "BvScaleBarWidget.h"
#include "BvSceneViewFactory.h"
#include "HxBndBox.h"
#include "HxSceneWidget.h"

#include <Eigen/Core>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtMath>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{
class BvReportImageGrab : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BvApplicationManager& m = BvApplicationManager::instance();
        BvDocumentViewFactory::install(&BvSceneViewFactory::instance());
        m.productBuildCache()->setBuilderCreation([](BvProductType::Value)
                                                  { return boost::shared_ptr<BvProductBuilder>(); });
        m.closeDocument(true);
        ASSERT_TRUE(m.newDocument());
        const boost::shared_ptr<BvDocument> document = m.activeDocument();
        document->model().mesh = BvResultTestModel::make();
        ASSERT_TRUE(document->model().modelMesh);
        document->model().modelMesh->build(document->model().mesh, m.documentData());

        // The user's display settings, all different from what the shots ask for.
        BvDocumentData& data = m.documentData();
        data.setResultKind(1);
        data.setResultComponent(0);
        data.setSelectedStep(0);
        data.setShowSoil(false);
        data.setShowTopLayers(true);
        m.setViewStyle(BvViewStyle::Mesh);
        document->model().modelMesh->colorBar()->scale() = 1.5;
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        BvApplicationManager& m = BvApplicationManager::instance();
        m.closeDocument(true);
        m.setViewStyle(BvViewStyle::Geometry);
        BvDocumentViewFactory::install(nullptr);
        m.productBuildCache()->setBuilderCreation({});
        QCoreApplication::processEvents();
    }

    // Two shots of the whole model in the geometry style, the second marked at (markX, markY).
    static std::vector<BvReportShot> plainAndMarked(double markX, double markY)
    {
        BvReportShot plain;
        plain.name = "plain";
        BvReportShot marked = plain;
        marked.name = "marked";
        marked.markPoint = true;
        marked.markX = markX;
        marked.markY = markY;
        return {plain, marked};
    }
};
} // namespace

TEST_F(BvReportImageGrab, capturesBandedShotsWithTheMarkerOnItsPoint)
{
    const int width = 320, height = 240;
    for (double scale : {1.0, 2.0})
    {
        SCOPED_TRACE(scale);
        QTemporaryDir folder;
        testing::internal::CaptureStderr();
        BvReportImageGrabDialog dialog(plainAndMarked(1.0, 0.5), folder.path(), width, height, scale);
        dialog.capture();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(dialog.images().size(), 2);
        EXPECT_EQ(dialog.images().value("plain"), QDir(folder.path()).filePath("shot_0.png"));
        EXPECT_EQ(dialog.images().value("marked"), QDir(folder.path()).filePath("shot_1.png"));
        const QImage plain(dialog.images().value("plain"));
        const QImage marked(dialog.images().value("marked"));
        // Band: 34 pixels at scale 1, 68 at scale 2.
        const int band = BvScaleBarWidget::bandHeight(scale);
        EXPECT_EQ(band, qRound(34 * scale));
        EXPECT_EQ(plain.size(), QSize(width, height + band));
        EXPECT_EQ(marked.size(), plain.size());
        // The ruler band is drawn (dark ticks and text on white).
        int bandInk = 0;
        for (int y = height; y < height + band; ++y)
            for (int x = 0; x < width; ++x)
                bandInk += qGray(plain.pixel(x, y)) < 128;
        EXPECT_GT(bandInk, 20);

        // Both shots frame the same view, so they differ only by the marker: a circle of radius 15 x
        // scale with a pen of max(2, round(3 x scale)), centred on the point's pixel.
        const Eigen::Vector3d centre = dialog.sceneWidget()->viewCenter();
        const double perPixel = dialog.sceneWidget()->worldLengthPerPixel();
        ASSERT_GT(perPixel, 0.0);
        const double px = (1.0 - centre.x()) / perPixel + width * 0.5;
        const double py = height * 0.5 - (0.5 - centre.y()) / perPixel;
        QRect changed;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (plain.pixel(x, y) != marked.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_NEAR((changed.left() + changed.right() + 1) / 2.0, px, 1.5);
        EXPECT_NEAR((changed.top() + changed.bottom() + 1) / 2.0, py, 1.5);
        EXPECT_NEAR(changed.width() / 2.0, 15 * scale + std::max(2, qRound(3 * scale)) / 2.0, 1.5);
        const QColor atRim = marked.pixelColor(qRound(px + 15 * scale), qRound(py));
        EXPECT_GT(atRim.red(), 180);
        EXPECT_LT(atRim.green(), 80);
    }
}

TEST_F(BvReportImageGrab, putsEveryDisplaySettingBack)
{
    BvApplicationManager& m = BvApplicationManager::instance();
    BvReportShot result;
    result.name = "uf_7";
    result.viewStyle = 2;
    result.resultView = true;
    result.resultKind = 6;
    result.component = 7;
    result.stepIndex = -1;
    result.showSoil = true;
    result.showTopLayers = false;
    QTemporaryDir folder;
    testing::internal::CaptureStderr();
    BvReportImageGrabDialog dialog({result}, folder.path(), 200, 150, 2.0);
    dialog.capture();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(dialog.images().size(), 1);

    const BvDocumentData& data = m.documentData();
    EXPECT_EQ(data.resultKind(), 1);
    EXPECT_EQ(data.resultComponent(), 0);
    EXPECT_EQ(data.selectedStep(), 0);
    EXPECT_FALSE(data.showSoil());
    EXPECT_TRUE(data.showTopLayers());
    EXPECT_EQ(m.viewStyle(), BvViewStyle::Mesh);
    EXPECT_EQ(m.activeDocument()->model().modelMesh->colorBar()->scale(), 1.5);
}

// Regression: a shot that could not be saved was still put into the map, and the report then
// showed a broken picture.
TEST_F(BvReportImageGrab, leavesUnsavedShotsOut)
{
    QString gone;
    {
        QTemporaryDir folder;
        gone = folder.path();
    }
    ASSERT_FALSE(QDir(gone).exists());
    testing::internal::CaptureStderr();
    BvReportImageGrabDialog dialog(plainAndMarked(0.0, 0.0), gone, 200, 150, 1.0);
    dialog.capture();
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(dialog.images().isEmpty());
    EXPECT_NE(messages.find("BvReportImageGrabDialog: could not save " + gone.toStdString() + "/shot_0.png"),
              std::string::npos)
        << messages;
}

namespace
{
// Counts the windows shown while it lives.
class ShownWindows : public QObject
{
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow())
            ++count;
        return false;
    }
    int count = 0;
};
} // namespace

// The shots are rendered off screen: no window comes up, yet every shot is drawn. Regression: a
// white capture window of the image size flashed over the screen.
TEST_F(BvReportImageGrab, capturesWithoutShowingAnyWindow)
{
    QTemporaryDir folder;
    testing::internal::CaptureStderr();
    ShownWindows shown;
    BvReportImageGrabDialog dialog(plainAndMarked(1.0, 0.5), folder.path(), 320, 240, 1.0);
    dialog.capture();
    const int windows = shown.count;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(windows, 0);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(dialog.images().size(), 2);
    // A frame was rendered (without OpenGL there would be none) at the image size, band below.
    const QImage plain(dialog.images().value("plain"));
    EXPECT_EQ(plain.size(), QSize(320, 240 + BvScaleBarWidget::bandHeight(1.0)));
}

// A result shot keeps the model and the worst-point marker right of the legend's bar column and below
// its header band: the marker at the model's top-left corner (node 3 at (0, 1)), where the legend
// would cover it in a plain fit. Regression: the marker covered bar labels and the title sat dark on
// the model's dark blue.
TEST_F(BvReportImageGrab, keepsModelAndMarkerBesideTheLegend)
{
    BvReportShot shot;
    shot.name = "out_disp";
    shot.viewStyle = 2;
    shot.resultView = true;
    shot.resultKind = 0;
    shot.component = 3;
    shot.stepIndex = 0;
    shot.markPoint = true;
    shot.markX = 0.0;
    shot.markY = 1.0;
    // The user's own display is the shot's, so the legend's box after the capture is the one drawn.
    BvDocumentData& data = BvApplicationManager::instance().documentData();
    data.setResultKind(0);
    data.setResultComponent(3);
    QCoreApplication::processEvents();
    QTemporaryDir folder;
    testing::internal::CaptureStderr();
    BvReportImageGrabDialog dialog({shot}, folder.path(), 640, 480, 1.5);
    dialog.capture();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(dialog.images().size(), 1);
    const QImage image(dialog.images().value("out_disp"));
    ASSERT_FALSE(image.isNull());
    const BvColorBar& bar = *BvApplicationManager::instance().activeDocument()->model().modelMesh->colorBar();
    ASSERT_TRUE(bar.isBuilt());
    // The legend: its bar column down the left edge and its header band across the top.
    const int height = qCeil(bar.boundingBox().maxCoord(1) - bar.boundingBox().minCoord(1));
    const int width = qCeil(bar.boundingBox().maxCoord(0) - bar.boundingBox().minCoord(0));
    const QRect column(0, 0, qCeil(bar.columnWidth()), height), header(0, 0, width, qCeil(bar.headerHeight()));
    ASSERT_GT(header.height(), 0);
    const int barEnd = qCeil((5.5 + 15) * 1.5) + 1;

    int markerInLegend = 0, markerOutside = 0, colouredInLegend = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = barEnd + 1; x < image.width(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            const bool marker = c.red() > 180 && c.green() < 80 && c.blue() < 80;
            const bool inLegend = column.contains(x, y) || header.contains(x, y);
            (inLegend ? markerInLegend : markerOutside) += marker;
            const int spread =
                std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            colouredInLegend += inLegend && spread > 100;
        }
    EXPECT_GT(markerOutside, 50);
    EXPECT_EQ(markerInLegend, 0);
    EXPECT_EQ(colouredInLegend, 0);
}
