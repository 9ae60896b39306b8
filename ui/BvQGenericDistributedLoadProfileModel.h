#pragma once

#include "BvQDocumentTableModel.h"

// The points (x, sigma) of the generic distributed-load profile. Once the profile has two points,
// x is kept within the width of the current ground surface, and a point that had to move is told in
// the terminal.
class BvQGenericDistributedLoadProfileModel : public BvQDocumentTableModel
{
    Q_OBJECT

public:
    // data is lent and must outlive the model.
    BvQGenericDistributedLoadProfileModel(BvDocumentData* data, QObject* parent);

private:
    size_t rows() const override;
    QVariant cell(size_t row, int column) const override;
    bool storeCell(size_t row, int column, const QVariant& value) override;
};
