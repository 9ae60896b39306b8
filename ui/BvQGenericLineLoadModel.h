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

private:
    size_t rows() const override;
    QVariant cell(size_t row, int column) const override;
    bool storeCell(size_t row, int column, const QVariant& value) override;
};
