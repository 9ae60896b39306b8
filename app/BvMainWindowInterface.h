#pragma once

class HxSceneWidget;

// What the application manager calls on the main window. The main window implements it and
// registers itself with BvApplicationManager::setMainWindow, so this layer never includes the user
// interface. GUI thread only.
class BvMainWindowInterface
{
public:
    virtual ~BvMainWindowInterface() = default;

    // The window's 3D scene widget (lent; may be null).
    virtual HxSceneWidget* sceneWidget() = 0;
    // Every task page re-reads the document data.
    virtual void setModelDataToUi() = 0;
    // Progress of a running job, 0 to 1.
    virtual void setProgress(double fraction) = 0;
    // Fits the scene view to the model when fitAll is true, else only repaints it.
    virtual void updateSceneView(bool fitAll) = 0;
};
