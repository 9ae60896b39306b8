/*
 * Captures the report's plot images through a dialog that holds its own scene view of the active
 * document, fixed at the image size. capture() first saves the colour bar scale, result kind,
 * component, step, soil and top-layer flags and view style. It then runs captureShot for each shot
 * in order, restores all of these settings and refreshes the scene once. For each shot,
 * captureShot applies its settings to the shared document data and lets the scene rebuild. It
 * frames either its zoom product's steel or the whole scene clear of the legend, renders, adds the
 * marker, report mark and scale band, and saves a PNG whose path is stored under the shot's name.
 */
#include "BvReportImageGrabDialog.h"

#include "BvApplicationManager.h"
#include "BvColorBar.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvMesh.h"
#include "BvModelMesh.h"
#include "BvReportGenerator.h"
#include "BvScaleBarWidget.h"
#include "HxBndBox.h"
#include "HxManager.h"
#include "HxSceneBase.h"
#include "HxSceneWidget.h"

#include <Eigen/Core>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <iostream>

namespace
{
// Result kinds drawn as diagrams beside the steel line: their framing leaves room for the diagram.
bool isDiagramKind(int kind)
{
    return kind == 2 || kind == 3 || kind == 6;
}

// Lets the scene rebuild; the user's input waits, as no modal window keeps it away.
void settle()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

BvReportImageGrabDialog::BvReportImageGrabDialog(const std::vector<BvReportShot>& shots,
                                                 const QString& folder, int imageWidth, int imageHeight,
                                                 double fontScale, QWidget* parent)
    : QDialog(parent), m_shots(shots), m_folder(folder), m_width(imageWidth), m_height(imageHeight),
      m_fontScale(fontScale)
{
    setWindowTitle(tr("Generating report..."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    HxManager& hx = HxManager::instance();
    // The view uses the manager's surface format and shares with its share widget; makeCurrent
    // makes its context current before its info is printed and its state is set.
    m_view = new HxSceneWidget(hx.format, nullptr, hx.shareWidget);
    m_view->makeCurrent();
    std::clog << "\nNew Context:\n";
    hx.printInfo(m_view);
    // Fixed to the image size; the banded image below is built from the same m_width and m_height
    // and draws the grab at its origin.
    m_view->setFixedSize(m_width, m_height);
    m_view->setBackground(HxColor3(1, 1, 1));
    // A top orthographic view on white, with axes and work plane hidden, so the images show only
    // the model.
    m_view->setWorkPlane(100, 10, 10, false, false, false, false);
    m_view->showAxes = false;
    m_view->showWorkPlane = false;
    m_view->setProjection(Hx::Orthographic);
    m_view->setViewPoint(Hx::Top);
    layout->addWidget(m_view);

    // Without an active document the view has no scene, and shots then have no fit box to fall
    // back on.
    if (const boost::shared_ptr<BvDocument>& document = BvApplicationManager::instance().activeDocument())
        m_view->setScene(document->scene(), false);
}

void BvReportImageGrabDialog::capture()
{
    if (m_done)
        return;
    // Set before any work, so a second call returns at once, including one made during event
    // processing in settle().
    m_done = true;

    BvApplicationManager& manager = BvApplicationManager::instance();
    BvDocumentData& data = manager.documentData();
    const boost::shared_ptr<BvDocument> document = manager.activeDocument();
    const boost::shared_ptr<BvModelMesh> modelMesh = document ? document->model().modelMesh : nullptr;
    const boost::shared_ptr<BvMesh> mesh = document ? document->model().mesh : nullptr;

    const boost::shared_ptr<BvColorBar> colorBar = modelMesh ? modelMesh->colorBar() : nullptr;
    // All shots use the report's font scale on the colour bar, and the saved scale is put back
    // afterwards; 0.0 is never written back because there is then no colour bar.
    const double savedScale = colorBar ? colorBar->scale() : 0.0;
    if (colorBar)
        colorBar->scale() = m_fontScale;

    double modelSize = 0.0;
    if (mesh)
    {
        HxBndBox box;
        // The model size is the diagonal of the bounding box of all mesh nodes; it stays 0 without
        // a mesh, which turns off the diagram widening in frameBox.
        for (const auto& node : mesh->nodes)
            box.add(node.second->x, node.second->y, node.second->z);
        modelSize = box.diagonal();
    }

    // The pages keep showing the user's settings, not each shot's (a view-style change refreshes
    // them): the hold ends once the settings are back, with one refresh.
    struct PaneRefreshHold
    {
        BvApplicationManager& manager;
        // The hold ends when capture returns, which is after the settings below are restored and
        // the scene is updated.
        explicit PaneRefreshHold(BvApplicationManager& m) : manager(m) { manager.holdPaneRefresh(true); }
        ~PaneRefreshHold() { manager.holdPaneRefresh(false); }
    } hold(manager);

    // Saved before any shot changes them, and restored after the loop.
    const int savedKind = data.resultKind();
    const int savedComponent = data.resultComponent();
    const int savedStep = data.selectedStep();
    const bool savedSoil = data.showSoil();
    const bool savedTopLayers = data.showTopLayers();
    const BvViewStyle savedStyle = manager.viewStyle();

    for (size_t i = 0; i < m_shots.size(); ++i)
        captureShot(i, modelSize);

    if (colorBar)
        colorBar->scale() = savedScale;
    data.setShowSoil(savedSoil);
    data.setShowTopLayers(savedTopLayers);
    data.setResultKind(savedKind);
    data.setResultComponent(savedComponent);
    data.setSelectedStep(savedStep);
    manager.setViewStyle(savedStyle);
    // Rebuilt once with the restored scale and settings before the final scene update.
    if (modelMesh)
        modelMesh->rebuildGraphics();
    manager.updateSceneView(false);
    // Only the result code is set; the dialog is not closed here.
    setResult(QDialog::Accepted);
}

HxBndBox BvReportImageGrabDialog::frameBox(const BvReportShot& shot, const BvMesh* mesh, double modelSize,
                                           double diagramScale)
{
    HxBndBox box;
    // Only zoom mode 1 with a mesh and a non-negative product frames a part; every other case
    // returns an empty box, which captureShot replaces with the scene's fit box.
    if (shot.zoomMode != 1 || !mesh || shot.zoomProduct < 0)
        return box;
    for (const auto& entry : mesh->elements)
    {
        const BvElement& element = *entry.second;
        // Takes nodes of steel-region elements of that product only; a product with none leaves
        // the box empty.
        if ((element.flags & BvElement::SteelRegion) && element.productIndex == shot.zoomProduct)
            for (const auto& node : element.nodes)
                box.add(node->x, node->y, node->z);
    }
    // A 40 m model with diagram scale 1.5 gives a gap of 40 x 0.05 x 1.5 = 3 m around the box for
    // diagram kinds; other kinds, or a non-positive gap, keep the tight box.
    const double gap = modelSize * 0.05 * diagramScale;
    if (!box.isEmpty() && shot.resultView && isDiagramKind(shot.resultKind) && gap > 0)
        box.setGap(gap);
    return box;
}

void BvReportImageGrabDialog::legendInsets(int& left, int& top) const
{
    left = 0;
    top = 0;
    // The geometry style draws no legend, and a mesh without shapes or an unbuilt legend also
    // leaves both insets at 0.
    if (BvApplicationManager::instance().viewStyle() == BvViewStyle::Geometry)
        return;
    const boost::shared_ptr<BvDocument> document = BvApplicationManager::instance().activeDocument();
    const boost::shared_ptr<BvModelMesh> modelMesh = document ? document->model().modelMesh : nullptr;
    if (!modelMesh || modelMesh->shapes().empty() || !modelMesh->colorBar()->isBuilt())
        return;
    const BvColorBar& legend = *modelMesh->colorBar();
    const double reach = BvReportGenerator::worstPointMarkerReach(m_fontScale);
    // Rounded up, so a fractional size never lets the frame reach under the legend; a column of
    // 87.2 plus a reach of 10.5 gives 98.
    left = static_cast<int>(std::ceil(legend.columnWidth() + reach));
    top = static_cast<int>(std::ceil(legend.headerHeight() + reach));
}

void BvReportImageGrabDialog::captureShot(size_t index, double modelSize)
{
    const BvReportShot& shot = m_shots[index];
    BvApplicationManager& manager = BvApplicationManager::instance();
    BvDocumentData& data = manager.documentData();
    const boost::shared_ptr<BvDocument> document = manager.activeDocument();
    const boost::shared_ptr<BvMesh> mesh = document ? document->model().mesh : nullptr;

    // All settings are set before resultDisplayChanged is emitted, so one signal covers them; for
    // non-result shots, kind and component keep their current values.
    data.setShowSoil(shot.showSoil);
    data.setShowTopLayers(shot.showTopLayers);
    manager.setViewStyle(static_cast<BvViewStyle>(shot.viewStyle));
    if (shot.resultView)
    {
        data.setResultKind(shot.resultKind);
        if (shot.component >= 0)
            data.setResultComponent(shot.component);
    }
    data.setSelectedStep(shot.stepIndex);
    emit data.resultDisplayChanged();
    // Lets the signal's handlers rebuild the scene before framing reads its fit box.
    settle();

    HxBndBox box = frameBox(shot, mesh.get(), modelSize, data.diagramScale());
    const boost::shared_ptr<HxSceneBase>& scene = m_view->getScene();
    if (box.isEmpty() && scene)
        box = scene->fitBox();
    // The marked point stands in the frame beside the legend, also when the deformed model
    // leaves its place.
    if (shot.markPoint && !box.isEmpty())
        box.add(shot.markX, shot.markY, box.minCoord(2));
    int left = 0, top = 0;
    legendInsets(left, top);
    m_view->fitBoundingBoxTight(box, left, top);

    // Render, settle, render again: the grab then follows a frame drawn after pending updates were
    // handled.
    m_view->updateGL();
    settle();
    m_view->updateGL();
    QImage image = m_view->grabScreenShotToImage();

    // Centre and scale are read after framing, so the marker and scale bar use the same mapping as
    // the grabbed image.
    const Eigen::Vector3d center = m_view->viewCenter();
    const double lengthPerPixel = m_view->worldLengthPerPixel();
    if (shot.markPoint)
        BvReportGenerator::drawWorstPointMarker(image, center.x(), center.y(), lengthPerPixel, shot.markX,
                                                shot.markY, m_fontScale);
    BvReportGenerator::drawReportMark(image);
    // A non-positive or non-finite length per pixel leaves out the scale band, and the image keeps
    // the view's size.
    if (lengthPerPixel > 0 && std::isfinite(lengthPerPixel))
    {
        const int band = BvScaleBarWidget::bandHeight(m_fontScale);
        // The band is added below the image, in an image m_height + band high and filled white
        // behind the scale bar.
        QImage banded(m_width, m_height + band, QImage::Format_ARGB32);
        banded.fill(Qt::white);
        QPainter painter(&banded);
        painter.drawImage(0, 0, image);
        BvScaleBarWidget::drawScaleBar(painter, QRect(0, m_height, m_width, band), lengthPerPixel,
                                       QColor(40, 40, 40), m_fontScale);
        painter.end();
        image = banded;
    }
    // Files are named by shot index, so shots with the same name still save separate files, while
    // the map keeps the last path for each name.
    const QString path = QDir(m_folder).filePath(QString("shot_%1.png").arg(index));
    // A failed save is logged, and the shot is left out of images().
    if (!image.isNull() && image.save(path))
        m_images[shot.name] = path;
    else
        std::cerr << "BvReportImageGrabDialog: could not save " << path.toStdString() << std::endl;
}
