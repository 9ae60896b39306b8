/*
 * Fills the bolt-class editor with the class names of the row's profile. Entries match by text,
 * and a row with no valid profile gets an empty list.
 */
#include "BvBoltClassComboDelegate.h"

#include "BvBoltClass.h"

#include <QComboBox>

BvBoltClassComboDelegate::BvBoltClassComboDelegate(QObject* parent) : BvComboDelegate(Match::Text, parent) {}

void BvBoltClassComboDelegate::addEntries(QComboBox* combo, const QModelIndex& index) const
{
    const int profile = rowProfile(index);
    if (profile < 0)
        return;
    for (int boltClass : BvBoltClass::forProfile(profile))
        addEntry(combo, QString::fromStdString(BvBoltClass::toString(boltClass)));
}
