#pragma once

#include "BvComboDelegate.h"

// Edits the catalogue product (column 7): the codes of the row's product type in catalogue
// order; the position picked is the product index, so equal codes stay apart.
class BvProductIndexComboDelegate : public BvComboDelegate
{
    Q_OBJECT

public:
    explicit BvProductIndexComboDelegate(QObject* parent = nullptr);

protected:
    void addEntries(QComboBox* combo, const QModelIndex& index) const override;
};
