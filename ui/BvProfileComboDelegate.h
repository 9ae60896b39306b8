#pragma once

#include "BvComboDelegate.h"

// Edits the corrugation profile (column 0): every profile that has a product type.
class BvProfileComboDelegate : public BvComboDelegate
{
    Q_OBJECT

public:
    explicit BvProfileComboDelegate(QObject* parent = nullptr);

protected:
    void addEntries(QComboBox* combo, const QModelIndex& index) const override;
};
