#pragma once

#include "BvQDocumentTableModel.h"

// The soil materials of the document, laying plane first: name, E, nu, rho, c, phi and psi, with
// psi kept within [0, phi]; a psi the table had to change is told in the terminal.
class BvQSoilLayerModel : public BvQDocumentTableModel
{
    Q_OBJECT

public:
    // data is lent and must outlive the model.
    BvQSoilLayerModel(BvDocumentData* data, QObject* parent);

private:
    size_t rows() const override;
    QVariant cell(size_t row, int column) const override;
    bool storeCell(size_t row, int column, const QVariant& value) override;
    // "Laying" for the laying plane, then the layers' numbers from 1.
    QVariant verticalHeader(int section, int role) const override;
};
