#pragma once

#include "BvComboDelegate.h"

// Edits the steel grade (column 1): the grades of the row's profile.
class BvSteelGradeComboDelegate : public BvComboDelegate
{
    Q_OBJECT

public:
    explicit BvSteelGradeComboDelegate(QObject* parent = nullptr);

protected:
    void addEntries(QComboBox* combo, const QModelIndex& index) const override;
};
