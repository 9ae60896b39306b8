#pragma once

#include "BvComboDelegate.h"

// Edits the bolt class (column 5): the classes of the row's profile.
class BvBoltClassComboDelegate : public BvComboDelegate
{
    Q_OBJECT

public:
    explicit BvBoltClassComboDelegate(QObject* parent = nullptr);

protected:
    void addEntries(QComboBox* combo, const QModelIndex& index) const override;
};
