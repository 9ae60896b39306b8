#pragma once

#include "BvComboDelegate.h"

// Edits the thickness type (column 2): the sheets of the row's profile, shown in mm, the
// thickness-type number as item data.
class BvThicknessComboDelegate : public BvComboDelegate
{
    Q_OBJECT

public:
    explicit BvThicknessComboDelegate(QObject* parent = nullptr);

protected:
    void addEntries(QComboBox* combo, const QModelIndex& index) const override;
};
