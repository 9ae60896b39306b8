/*
 * Fills the bolts-per-metre editor with the counts the row's profile allows. Each entry holds its
 * count as item data, so Match::Data selects and stores the number.
 */
#include "BvBoltsPerMComboDelegate.h"

#include "BvBoltLayout.h"

#include <QComboBox>

BvBoltsPerMComboDelegate::BvBoltsPerMComboDelegate(QObject* parent) : BvComboDelegate(Match::Data, parent) {}

void BvBoltsPerMComboDelegate::addEntries(QComboBox* combo, const QModelIndex& index) const
{
    const int profile = rowProfile(index);
    if (profile < 0)
        return;
    for (int count : BvBoltLayout::allowedBoltsPerM(profile))
        addEntry(combo, QString::number(count), count);
}
