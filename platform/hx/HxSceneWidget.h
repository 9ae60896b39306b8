#pragma once

#include "HxColor3.h"
#include "HxGLWidget.h"

#include <QMetaObject>

// The view of one scene: the background, the scene drawn in the opaque and then the transparent pass,
// the scene's overlay and the view's own marks (axes, work-plane grid). Setting a scene builds its
// graphics and clearing it clears them, with the base context current.
class HX_EXPORT HxSceneWidget : public HxGLWidget
{
    Q_OBJECT
public:
    HxSceneWidget(const QSurfaceFormat& format, QWidget* parent = nullptr,
                  const HxGLWidget* shareWidget = nullptr);
    ~HxSceneWidget() override;

    // Shows the scene (kept by shared pointer; an empty pointer shows nothing) and fits the view to it
    // when fitAll is true.
    void setScene(const boost::shared_ptr<HxSceneBase>& scene, bool fitAll);
    const boost::shared_ptr<HxSceneBase>& getScene() const { return m_scene; }

    void setBackground(const HxColor3& color);
    // A gradient from top to bottom.
    void setBackground(const HxColor3& top, const HxColor3& bottom);
    // The background's colour at the top of the view and at its foot (equal for a plain background).
    const HxColor3& backgroundTop() const { return m_backgroundTop; }
    const HxColor3& backgroundBottom() const { return m_backgroundBottom; }
    // The background's colour at a fraction of the view's height below its top edge (0 top, 1 foot;
    // clamped to that range).
    HxColor3 backgroundAt(double fraction) const;
    // The work plane z = 0: a square of the size with nx by ny cells. The grid is drawn only when the
    // first flag asks for it; the others are kept for callers.
    void setWorkPlane(double size, int nx, int ny, bool showGrid, bool flag2, bool flag3, bool flag4);

    // The view's own marks; a report capture clears both.
    bool showAxes = true;
    bool showWorkPlane = true;

protected:
    HxSceneBase* currentScene() const override { return m_scene.get(); }
    void renderFrame(HxRenderingPipeline& pipeline) override;

private:
    void drawWorkPlane(HxRenderingPipeline& pipeline);
    void drawAxes(HxRenderingPipeline& pipeline);

    boost::shared_ptr<HxSceneBase> m_scene;
    QMetaObject::Connection m_boxConnection;
    HxColor3 m_backgroundTop;
    HxColor3 m_backgroundBottom;
    double m_workPlaneSize = 100.0;
    int m_workPlaneCells[2] = {10, 10};
    bool m_workPlaneFlags[4] = {false, false, false, false};
};
