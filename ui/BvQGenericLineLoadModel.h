#pragma once

#include "BvQDocumentTableModel.h"

// The generic line loads (x, P, width). x is kept within the width of the current ground surface
// and the width is at least 1e-6 m.
class BvQGenericLineLoadModel : public BvQDocumentTableModel
{
    Q_OBJECT

public:
    // data is lent and must outlive the model.
    BvQGenericLineLoadModel(BvDocumentData* data, QObject* parent);
    ~BvQGenericLineLoadModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private slots:
    void onLineLoadPointAdded(size_t i);
    void onLineLoadPointRemoved(size_t i);
    void onLineLoadPointChanged(size_t i);
};
