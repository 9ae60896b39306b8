/*
 * Implements the manager's Qt companion. It owns the product table model as a Qt child, deleting
 * the previous model when one is replaced, and forwards progress and model-refresh slots to the
 * attached manager.
 */
#include "BvApplicationManagerQObject.h"

#include "BvApplicationManager.h"

#include <QAbstractItemModel>

BvApplicationManagerQObject::BvApplicationManagerQObject(QObject* parent) : QObject(parent) {}

void BvApplicationManagerQObject::setProductDataModel(QAbstractItemModel* model)
{
    // Setting the same model again returns early, so the current model is not deleted. The
    // QPointer's data() is null if the old model was already destroyed elsewhere.
    if (m_productDataModel == model)
        return;
    delete m_productDataModel.data();
    m_productDataModel = model;
    if (model)
        model->setParent(this);
}

void BvApplicationManagerQObject::onProgressUpdated(double fraction)
{
    if (m_manager)
        m_manager->setProgress(fraction);
}

void BvApplicationManagerQObject::onSetModelDataToUi()
{
    if (m_manager)
        m_manager->setModelDataToUi();
}
