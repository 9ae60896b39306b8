#pragma once

#include <QObject>
#include <boost/weak_ptr.hpp>

class BvProductBuildCache;
class BvScene;

// The scene's signal companion: follows the application manager's build cache (product and model
// mesh shapes, first build fits the view) and document data (result display, loads) and rebuilds
// the scene's lists. Lives on the GUI thread; deleted after its scene with deleteLater, so a signal
// queued for it after the scene has gone finds no scene and does nothing.
class BvSceneQObject : public QObject
{
    Q_OBJECT

public:
    BvSceneQObject() = default;

    // Binds scene (lent; null lets go): drops the build-cache connection and, with a scene and a
    // cache, connects to the cache and the document data.
    void setScene(BvScene* scene);
    BvScene* scene() const { return m_scene; }
    bool firstBuildDone() const { return m_firstBuildDone; }

    // The product and model-mesh lists from the cache; a valid selected step shows the result too.
    // False (nothing changed) without a scene or a cache.
    bool updateProductShapes();
    // The result mesh of the selected step, or the cache's model mesh when it yields no shapes.
    void updateResultDisplay();
    void rebuildLoadShapes();

public slots:
    void onBuildCompleted();
    void onResultDisplayChanged();
    void onDistributedLoadChanged();
    void onLineLoadChanged();

private:
    BvScene* m_scene = nullptr;
    boost::weak_ptr<BvProductBuildCache> m_buildCache;
    bool m_firstBuildDone = false;
};
