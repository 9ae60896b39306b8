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

private:
    size_t rows() const override;
    QVariant cell(size_t row, int column) const override;
    bool storeCell(size_t row, int column, const QVariant& value) override;
};
