#pragma once

#include "BvQDocumentTableModel.h"

// The top (asphalt) layers of the document: name, thickness h, E, nu and rho. Refuses h or E of 0
// or less and negative rho, and keeps nu within [-0.999, 0.499].
class BvQTopLayerModel : public BvQDocumentTableModel
{
    Q_OBJECT

public:
    // data is lent and must outlive the model.
    BvQTopLayerModel(BvDocumentData* data, QObject* parent);
    ~BvQTopLayerModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private slots:
    void onTopLayerCountChanged(size_t n);
    void onTopLayerMaterialChanged(size_t i);
};
