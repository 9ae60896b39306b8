#pragma once

#include "BvQDocumentTableModel.h"

// The points (x, sigma) of the generic distributed-load profile. Once the profile has two points,
// x is kept within the width of the current ground surface.
class BvQGenericDistributedLoadProfileModel : public BvQDocumentTableModel
{
    Q_OBJECT

public:
    // data is lent and must outlive the model.
    BvQGenericDistributedLoadProfileModel(BvDocumentData* data, QObject* parent);
    ~BvQGenericDistributedLoadProfileModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private slots:
    void onDistributedProfilePointAdded(size_t i);
    void onDistributedProfilePointRemoved(size_t i);
    void onDistributedProfilePointChanged(size_t i);
};
