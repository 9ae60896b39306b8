#include "OvComboboxTools.h"

#include <QComboBox>
#include <QCompleter>
#include <QListView>

void OvComboboxTools::tweak(QComboBox* comboBox)
{
    if (!comboBox)
        return;
        // Qt 5.15 marks this policy deprecated in favour of sizing to the contents, which is what long
        // lists must avoid: the box keeps its minimum contents length whatever its items.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    comboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLength);
#pragma GCC diagnostic pop
    tweak(qobject_cast<QListView*>(comboBox->view()));
    tweak(comboBox->completer());
}

void OvComboboxTools::tweak(QCompleter* completer)
{
    if (!completer)
        return;
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setModelSorting(QCompleter::CaseSensitivelySortedModel);
    tweak(qobject_cast<QListView*>(completer->popup()));
}

void OvComboboxTools::tweak(QListView* listView)
{
    if (!listView)
        return;
    listView->setUniformItemSizes(true);
    listView->setLayoutMode(QListView::Batched);
}
