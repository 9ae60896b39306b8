/*
 * Fills the category editor with the product-type names listed for the row's profile. A profile
 * missing from the preset table, -1 included, gives an empty list.
 */
#include "BvCategoryComboDelegate.h"

#include "BvDataPanePreset.h"
#include "BvProductType.h"

#include <QComboBox>

BvCategoryComboDelegate::BvCategoryComboDelegate(QObject* parent) : BvComboDelegate(Match::Text, parent) {}

void BvCategoryComboDelegate::addEntries(QComboBox* combo, const QModelIndex& index) const
{
    const auto& types = BvDataPanePreset::profileProductTypes();
    const auto found = types.find(rowProfile(index));
    if (found == types.end())
        return;
    for (int type : found->second)
        addEntry(combo, QString::fromStdString(BvProductType::toString(type)));
}
