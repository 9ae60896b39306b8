/*
 * Stores the served scene; the scene nulls it when it is destroyed.
 */
#include "HxSceneBaseQObject.h"

HxSceneBaseQObject::HxSceneBaseQObject(HxSceneBase* scene) : m_scene(scene) {}

HxSceneBaseQObject::~HxSceneBaseQObject() = default;
