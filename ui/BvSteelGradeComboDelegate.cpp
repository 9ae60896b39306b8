/*
 * Fills the steel-grade editor's combo box with the grades of the row's profile, matched by text.
 * A row whose profile is negative gets no entries.
 */
#include "BvSteelGradeComboDelegate.h"

#include "BvSteelGrade.h"

#include <QComboBox>

BvSteelGradeComboDelegate::BvSteelGradeComboDelegate(QObject* parent) : BvComboDelegate(Match::Text, parent)
{
}

void BvSteelGradeComboDelegate::addEntries(QComboBox* combo, const QModelIndex& index) const
{
    const int profile = rowProfile(index);
    if (profile < 0)
        return;
    for (int grade : BvSteelGrade::forProfile(profile))
        addEntry(combo, QString::fromStdString(BvSteelGrade::toString(grade)));
}
