#pragma once

#include "BvComboDelegate.h"

// Edits the product category (column 6): the product types of the row's profile.
class BvCategoryComboDelegate : public BvComboDelegate
{
    Q_OBJECT

public:
    explicit BvCategoryComboDelegate(QObject* parent = nullptr);

protected:
    void addEntries(QComboBox* combo, const QModelIndex& index) const override;
};
