#pragma once

#include "BvReportShot.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <vector>

class BvMesh;
class HxBndBox;
class HxSceneWidget;

// Renders the report's plot images off screen: a dialog that is never shown, with its own view of
// the document's scene at the image size, rendered into an off-screen frame buffer. capture() saves
// every shot into folder/"shot_<i>.png", then puts every display setting it touched back.
class BvReportImageGrabDialog : public QDialog
{
    Q_OBJECT
public:
    // shots is copied; folder must exist (a shot that cannot be saved is left out of images()).
    BvReportImageGrabDialog(const std::vector<BvReportShot>& shots, const QString& folder, int imageWidth,
                            int imageHeight, double fontScale, QWidget* parent = nullptr);

    // Shot name to saved file, after the capture.
    const QMap<QString, QString>& images() const { return m_images; }
    HxSceneWidget* sceneWidget() const { return m_view; }

    // The box a shot is framed on: the steel nodes of its zoom product, widened for a diagram-type
    // result by modelSize x 0.05 x diagramScale; empty (frame everything) otherwise. mesh may be null.
    static HxBndBox frameBox(const BvReportShot& shot, const BvMesh* mesh, double modelSize,
                             double diagramScale);

    // Renders all shots once (later calls do nothing) without showing any window; the result is
    // Accepted afterwards. User input waits meanwhile.
    void capture();

private:
    void captureShot(size_t index, double modelSize);
    // The frame's left strip and top band that a shot with the legend keeps its framed box out of:
    // the legend's bar column and header band, each grown by the worst-point marker's reach, so that
    // neither the framed model nor the marker covers the legend. Both 0 without a legend.
    void legendInsets(int& left, int& top) const;

    HxSceneWidget* m_view;
    std::vector<BvReportShot> m_shots;
    QString m_folder;
    int m_width;
    int m_height;
    double m_fontScale;
    QMap<QString, QString> m_images;
    bool m_done = false;
};
