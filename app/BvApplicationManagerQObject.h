#pragma once

#include "BvTask.h"
#include "BvViewStyle.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>

class BvApplicationManager;

// The application manager's signal companion, living on the GUI thread. It owns the product table
// model as a Qt child.
class BvApplicationManagerQObject : public QObject
{
    Q_OBJECT

public:
    explicit BvApplicationManagerQObject(QObject* parent = nullptr);

    BvApplicationManager* manager() const { return m_manager; }
    // Set by the manager when it attaches the companion; null once detached.
    void setManager(BvApplicationManager* manager) { m_manager = manager; }
    QAbstractItemModel* productDataModel() const { return m_productDataModel; }
    // Takes model as a Qt child, replacing (and deleting) a previous one.
    void setProductDataModel(QAbstractItemModel* model);

signals:
    void activeDocumentChanged();
    void stopAnimations();
    void currentTaskChanged(BvTask task);
    void viewStyleChanged(BvViewStyle oldStyle, BvViewStyle newStyle);

public slots:
    // Both do nothing without a manager or a main window.
    void onProgressUpdated(double fraction);
    void onSetModelDataToUi();

private:
    BvApplicationManager* m_manager = nullptr;
    QPointer<QAbstractItemModel> m_productDataModel;
};
