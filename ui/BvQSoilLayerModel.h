#pragma once

#include "BvQDocumentTableModel.h"

// The soil materials of the document, laying plane first: name, E, nu, rho, c, phi and psi, with
// psi kept within [0, phi].
class BvQSoilLayerModel : public BvQDocumentTableModel
{
    Q_OBJECT

public:
    // data is lent and must outlive the model.
    BvQSoilLayerModel(BvDocumentData* data, QObject* parent);
    ~BvQSoilLayerModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private slots:
    void onNumLayersChanged(int n);
    void onSoilMaterialChanged(size_t i);
};
