#pragma once

#include "BvComboDelegate.h"

// Edits the bolts per metre (column 3): the densities the row's profile allows.
class BvBoltsPerMComboDelegate : public BvComboDelegate
{
    Q_OBJECT

public:
    explicit BvBoltsPerMComboDelegate(QObject* parent = nullptr);

protected:
    void addEntries(QComboBox* combo, const QModelIndex& index) const override;
};
