/*
 * Fills a row's thickness combo with the sheets of that row's profile, each shown as a millimetre
 * value with one decimal.
 */
#include "BvThicknessComboDelegate.h"

#include "BvThicknessType.h"

#include <QComboBox>

BvThicknessComboDelegate::BvThicknessComboDelegate(QObject* parent) : BvComboDelegate(Match::Data, parent) {}

void BvThicknessComboDelegate::addEntries(QComboBox* combo, const QModelIndex& index) const
{
    const int profile = rowProfile(index);
    // A negative profile leaves the combo without entries.
    if (profile < 0)
        return;
    for (int type : BvThicknessType::forProfile(profile))
        addEntry(combo, QString::number(BvThicknessType::properties(type).t, 'f', 1), type);
}
