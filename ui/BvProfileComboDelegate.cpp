/*
 * Offers one entry per profile in the data pane preset's list, in that order, its text from
 * BvProfileType::toString; the row is not used.
 */
#include "BvProfileComboDelegate.h"

#include "BvDataPanePreset.h"
#include "BvProfileType.h"

#include <QComboBox>

BvProfileComboDelegate::BvProfileComboDelegate(QObject* parent) : BvComboDelegate(Match::Text, parent) {}

void BvProfileComboDelegate::addEntries(QComboBox* combo, const QModelIndex&) const
{
    for (const auto& entry : BvDataPanePreset::profileProductTypes())
        addEntry(combo, QString::fromStdString(BvProfileType::toString(entry.first)));
}
