#pragma once

#include "BvQDocumentTableModel.h"

// The generic line loads (x, P, width). Each wheel's whole window [x - width/2, x + width/2] is kept
// on the current ground surface, and the width is at least 1e-6 m; a wheel that had to move is told
// in the terminal.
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
