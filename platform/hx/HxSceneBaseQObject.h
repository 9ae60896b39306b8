#pragma once

#include "HxExport.h"

#include <QObject>

class HxSceneBase;

// Signal companion of a scene: announces changes that the views showing the scene follow.
class HX_EXPORT HxSceneBaseQObject : public QObject
{
    Q_OBJECT
public:
    explicit HxSceneBaseQObject(HxSceneBase* scene);
    ~HxSceneBaseQObject() override;

    // The scene served; null once the scene is gone.
    HxSceneBase* scene() const { return m_scene; }

signals:
    // The scene's bounding box was recomputed; views refit or update their clipping planes.
    void boundingBoxChanged();

private:
    friend class HxSceneBase;
    HxSceneBase* m_scene;
};
