/*
 * Tests the report's picture side: the shot list reportShots derives from collected data,
 * frameBox's framing of a shot, the worst-point marker and corner mark drawn into QImages, the
 * offscreen capture dialog and the corrugation sketch. Pixel checks reduce an image to the
 * bounding box of the pixels that satisfy a colour predicate. BvReportShots' reports come from the
 * fixture's two-culvert analysis at step 1.
 */
#include "BvProfileBase.h"
#include "BvProfileType.h"
#include "BvProfiles.h"
#include "BvReportImageGrabDialog.h"
#include "BvReportShot.h"
#include "HxBndBox.h"
#include "HxSceneWidget.h"
#include "report/ReportFixture.h"

#include <Eigen/Core>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

namespace
{
class BvReportShots : public ReportFixture
{
protected:
    BvReportData slsReport()
    {
        // Both gamma factors are set to 1.0 before collecting; with these unit factors the test
        // expects a serviceability (sls) report.
        document.setGammaSelfWeight(1.0);
        document.setGammaGeneric(1.0);
        const BvReportData data = collect(1);
        EXPECT_TRUE(data.sls);
        return data;
    }
};

// The bounding box of the pixels that pass `test`; empty when none does.
template <typename Test> QRect pixelsWhere(const QImage& image, Test test)
{
    // A default QRect is null and uniting a null rect with another yields the other, so the first
    // hit starts the box; if no pixel passes, the box stays empty.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool isMarkerRed(const QColor& c)
{
    // Strong red with weak green and blue; white (255, 255, 255), grey and black all fail.
    return c.red() > 150 && c.green() < 120 && c.blue() < 120;
}
} // namespace

TEST_F(BvReportShots, listsTheFixedShotsThenOneUsageFactorViewPerCheck)
{
    const BvReportData data = slsReport();
    const std::vector<BvReportShot> shots = BvReportGenerator::reportShots(data);
    // The show field stands for both showSoil and showTopLayers, which the test expects to be
    // equal on every shot.
    struct Expected
    {
        const char* name;
        int viewStyle;
        bool resultView;
        int resultKind;
        int component;
        int stepIndex;
        bool show;
        int zoomMode;
    };
    const int s = data.stepIndex;
    // Six fixed shots come first, then one usage-factor shot per check; the loop over data.checks
    // ties shot 6 + k to check k by position.
    const Expected expected[] = {
        {"geometry", 0, false, 6, -1, -1, true, 0}, {"mesh", 1, false, 6, -1, -1, true, 0},
        {"out_disp", 2, true, 0, 3, s, true, 0},    {"out_N", 2, true, 2, 0, s, false, 0},
        {"out_M", 2, true, 2, 1, s, false, 0},      {"out_stress", 2, true, 3, 2, s, false, 0},
        {"uf_7", 2, true, 6, 7, s, false, 1},       {"uf_0", 2, true, 6, 0, s, false, 1},
    };
    // An equal size also means data holds exactly two checks.
    ASSERT_EQ(shots.size(), std::size(expected));
    EXPECT_EQ(s, 1);
    for (size_t i = 0; i < shots.size(); ++i)
    {
        const BvReportShot& shot = shots[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(shot.name, QString(e.name));
        EXPECT_EQ(shot.viewStyle, e.viewStyle);
        EXPECT_EQ(shot.resultView, e.resultView);
        EXPECT_EQ(shot.resultKind, e.resultKind);
        EXPECT_EQ(shot.component, e.component);
        EXPECT_EQ(shot.stepIndex, e.stepIndex);
        EXPECT_EQ(shot.showSoil, e.show);
        EXPECT_EQ(shot.showTopLayers, e.show);
        EXPECT_EQ(shot.zoomMode, e.zoomMode);
        // Only the six fixed shots are checked here: they neither zoom to a product nor mark a
        // point.
        if (i < 6)
        {
            EXPECT_EQ(shot.zoomProduct, -1);
            EXPECT_FALSE(shot.markPoint);
        }
    }
    for (size_t k = 0; k < data.checks.size(); ++k)
    {
        const BvReportCheck& check = data.checks[k];
        const BvReportShot& shot = shots[6 + k];
        ASSERT_TRUE(check.hasWorstPoint);
        EXPECT_TRUE(shot.markPoint);
        EXPECT_EQ(shot.zoomProduct, check.worstProduct);
        EXPECT_EQ(shot.markX, check.worstX);
        EXPECT_EQ(shot.markY, check.worstY);
    }
}

TEST_F(BvReportShots, checkWithoutWorstPointIsNeitherZoomedNorMarked)
{
    BvReportData data = slsReport();
    // The second check is changed after collection; reportShots reads only the data it is given,
    // so its last shot reflects the change.
    data.checks[1].hasWorstPoint = false;
    const BvReportShot shot = BvReportGenerator::reportShots(data).back();
    EXPECT_EQ(shot.zoomMode, 0);
    EXPECT_EQ(shot.zoomProduct, -1);
    EXPECT_FALSE(shot.markPoint);
    EXPECT_EQ(shot.markX, 0.0);
}

TEST_F(BvReportShots, framingLeavesRoomOnlyForDiagrams)
{
    // Product 0's steel nodes span x -3..3, y 0..3 (the fixture); the model size is arbitrary here.
    const double modelSize = 10.0;
    struct Case
    {
        const char* name;
        int zoomMode;
        int product;
        bool resultView;
        int kind;
        double diagramScale;
        bool empty;
        double gap; // modelSize x 0.05 x diagramScale for diagram kinds
    };
    // Margin example: modelSize 10 × 0.05 × scale 2 gives 1.0 for usage factor, and scale 1 gives
    // 0.5 for beam forces. Displacement and scale 0 add none. Zoom mode 0 or product -1 leave the
    // box empty.
    const Case cases[] = {
        {"usage factor, scale 2", 1, 0, true, 6, 2.0, false, 1.0},
        {"beam forces, scale 1", 1, 0, true, 2, 1.0, false, 0.5},
        {"displacement", 1, 0, true, 0, 2.0, false, 0.0},
        {"usage factor, scale 0", 1, 0, true, 6, 0.0, false, 0.0},
        {"frame everything", 0, 0, true, 6, 2.0, true, 0.0},
        {"no product", 1, -1, true, 6, 2.0, true, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BvReportShot shot;
        shot.zoomMode = c.zoomMode;
        shot.zoomProduct = c.product;
        shot.resultView = c.resultView;
        shot.resultKind = c.kind;
        const HxBndBox box = BvReportImageGrabDialog::frameBox(shot, mesh.get(), modelSize, c.diagramScale);
        ASSERT_EQ(box.isEmpty(), c.empty);
        if (c.empty)
            continue;
        // The box is product 0's steel extent, x -3..3 and y 0..3, widened by the gap on every
        // side.
        EXPECT_NEAR(box.minCoord(0), -3.0 - c.gap, 1e-12);
        EXPECT_NEAR(box.maxCoord(0), 3.0 + c.gap, 1e-12);
        EXPECT_NEAR(box.minCoord(1), 0.0 - c.gap, 1e-12);
        EXPECT_NEAR(box.maxCoord(1), 3.0 + c.gap, 1e-12);
    }
    BvReportShot zoomed;
    zoomed.zoomMode = 1;
    zoomed.zoomProduct = 0;
    // Without a mesh there is nothing to frame, even for a zoomed shot.
    EXPECT_TRUE(BvReportImageGrabDialog::frameBox(zoomed, nullptr, modelSize, 1.0).isEmpty());
}

TEST(BvReportMarker, sitsOnTheViewPixelOfThePointAndScales)
{
    struct Case
    {
        double scale;
        double lengthPerPixel;
        bool drawn;
        double halfSize; // radius 15 x scale plus half the pen max(2, round(3 x scale))
    };
    // Scale 1: radius 15 plus half of pen max(2, 3) gives 16.5; scale 2: 30 plus half of max(2, 6)
    // gives 33. A zero or infinite length per pixel draws nothing.
    const Case cases[] = {{1.0, 0.1, true, 16.5},
                          {2.0, 0.1, true, 33.0},
                          {1.0, 0.0, false, 0.0},
                          {1.0, std::numeric_limits<double>::infinity(), false, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale);
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        // View centred on (10, 5): the point (11, 4) is 10 pixels right of and 10 below the middle.
        BvReportGenerator::drawWorstPointMarker(image, 10.0, 5.0, c.lengthPerPixel, 11.0, 4.0, c.scale);
        const QRect red = pixelsWhere(image, isMarkerRed);
        ASSERT_EQ(!red.isEmpty(), c.drawn);
        if (!c.drawn)
            continue;
        // At 0.1 per pixel, the point's offset of 1 right and 1 down from the view centre is 10
        // pixels each way. From the image centre (150, 100) that gives (160, 110); adding 1 to
        // left + right accounts for QRect's inclusive right edge.
        EXPECT_NEAR((red.left() + red.right() + 1) / 2.0, 160.0, 1.0);
        EXPECT_NEAR((red.top() + red.bottom() + 1) / 2.0, 110.0, 1.0);
        EXPECT_NEAR(red.width() / 2.0, c.halfSize, 1.5);
    }
}

TEST(BvReportMark, sitsInTheTopRightCorner)
{
    QImage image(1000, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    BvReportGenerator::drawReportMark(image);
    // Anything not white counts as part of the mark.
    const QRect marked = pixelsWhere(image, [](const QColor& c) { return c != QColor(Qt::white); });
    ASSERT_FALSE(marked.isEmpty());
    // Width 0.1 x 1000, right and top margins 0.02 x 1000.
    EXPECT_TRUE(QRect(880, 20, 100, 100).contains(marked))
        << marked.x() << " " << marked.y() << " " << marked.width() << " " << marked.height();
    // The mark must reach close to the 20-pixel right margin (x 980) and the 20-pixel top margin.
    EXPECT_GT(marked.right(), 960);
    EXPECT_LT(marked.top(), 40);
}

// Without OpenGL (the offscreen platform) the view never reports a first frame: the timer closes the
// dialog, and a late first-frame signal does not capture again.
TEST(BvReportImageGrabOffscreen, closesByItsTimerAndCapturesOnce)
{
    BvReportShot shot;
    shot.name = "geometry";
    QTemporaryDir folder;
    testing::internal::CaptureStderr();
    // One 200 × 150 shot at scale 1; stderr is captured because the view reports on its missing
    // context.
    BvReportImageGrabDialog dialog({shot}, folder.path(), 200, 150, 1.0);
    dialog.capture();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QMap<QString, QString> images = dialog.images();
    // The written files are deleted first, so any second capture caused by the late signal would
    // leave a file for the final check to find.
    for (const QString& file : QDir(folder.path()).entryList(QDir::Files))
        QFile::remove(QDir(folder.path()).filePath(file));
    // Emitting windowLoaded by hand stands in for a first frame arriving after the timer has
    // already closed the dialog.
    emit dialog.sceneWidget()->windowLoaded();
    QCoreApplication::processEvents();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(images.size(), 1); // a blank plot with its ruler band
    EXPECT_EQ(dialog.images(), images);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST(BvReportCorrugationImage, drawsThreeWavesOfTheProfileInTrueProportions)
{
    for (int type : {BvProfileType::K70, BvProfileType::K100, BvProfileType::K200})
    {
        SCOPED_TRACE(type);
        const QImage image = BvReportGenerator::corrugationImage(type);
        ASSERT_EQ(image.size(), QSize(720, 200));
        const boost::shared_ptr<BvProfileBase> profile = BvProfiles::instance().getProfile(type);
        // Six half waves of pitch() each across 680 pixels; crest to valley depth() high, both
        // widened by the 8-pixel pen (the profile's own figures, not the drawing's).
        const QRect ink = pixelsWhere(image, [](const QColor& c) { return c.blue() > c.red() + 40; });
        // Six half waves of pitch() fill 680 pixels, so scale is pixels per unit of profile
        // length.
        const double scale = 680.0 / (6 * profile->pitch());
        EXPECT_NEAR(ink.width(), 680 + 8, 3);
        EXPECT_NEAR(ink.height(), profile->depth() * scale + 8, 3);
    }
    // A type value outside the handled profiles gives a null image.
    EXPECT_TRUE(BvReportGenerator::corrugationImage(7).isNull());
}
