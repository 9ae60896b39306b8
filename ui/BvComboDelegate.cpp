/*
 * Implements the shared drop-down editor. createEditor fills the list through the subclass's
 * addEntries and schedules the popup. A user pick sets a flag on the editor and commits it and
 * closes it at once. setModelData writes only when that flag is set, and it writes the entry's
 * text, its item data or its position, as the Match mode decides.
 */
#include "BvComboDelegate.h"

#include "BvException.h"
#include "BvProfileType.h"
#include "BvQProductDataModel.h"

#include <QComboBox>
#include <QIcon>
#include <QTimer>

namespace
{
// Set on the editor when the user picked an entry; nothing else is committed.
const char* const pickedProperty = "bvPicked";
} // namespace

BvComboDelegate::BvComboDelegate(Match match, QObject* parent) : QStyledItemDelegate(parent), m_match(match)
{
}

QWidget* BvComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const
{
    auto* combo = new QComboBox(parent);
    // An editor for any other model stays empty and has no commit hook.
    if (!qobject_cast<const BvQProductDataModel*>(index.model()))
        return combo;
    addEntries(combo, index);
    // A zero-delay timer opens the popup after the view has placed and shown the editor, not
    // during its creation.
    QTimer::singleShot(0, combo, &QComboBox::showPopup);
    // activated fires only when the user chooses an entry, not when setEditorData sets the current
    // index. createEditor is const, so const_cast is needed to emit the delegate's signals.
    connect(combo, QOverload<int>::of(&QComboBox::activated), this,
            [this, combo](int)
            {
                combo->setProperty(pickedProperty, true);
                emit const_cast<BvComboDelegate*>(this)->commitData(combo);
                emit const_cast<BvComboDelegate*>(this)->closeEditor(combo, QAbstractItemDelegate::NoHint);
            });
    return combo;
}

void BvComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    switch (m_match)
    {
    case Match::Text:
        combo->setCurrentText(index.data(Qt::EditRole).toString());
        break;
    case Match::Data:
    {
        const int found = combo->findData(index.data(Qt::EditRole).toInt(), Qt::UserRole,
                                          Qt::MatchExactly | Qt::MatchCaseSensitive);
        // When no entry holds the cell's number, the combo keeps its first entry as current.
        if (found >= 0)
            combo->setCurrentIndex(found);
        break;
    }
    case Match::Index:
        QStyledItemDelegate::setEditorData(editor, index);
        break;
    }
}

void BvComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    // A commit caused by focus loss, with nothing picked, writes nothing. Resetting the flag means
    // a second commit of the same editor writes nothing either.
    if (!combo || !combo->property(pickedProperty).toBool() || combo->currentIndex() < 0)
        return;
    combo->setProperty(pickedProperty, false);
    switch (m_match)
    {
    case Match::Text:
        model->setData(index, combo->currentText(), Qt::EditRole);
        break;
    case Match::Data:
        model->setData(index, combo->currentData(Qt::UserRole), Qt::EditRole);
        break;
    case Match::Index:
        model->setData(index, combo->currentIndex(), Qt::EditRole);
        break;
    }
}

int BvComboDelegate::rowProfile(const QModelIndex& index)
{
    try
    {
        const QModelIndex profileCell = index.model()->index(index.row(), 0);
        // Reads the profile name in column 0 of the same row. A name that fromString rejects with
        // BvException gives -1.
        return BvProfileType::fromString(profileCell.data(Qt::EditRole).toString().toStdString());
    }
    catch (const BvException&)
    {
        return -1;
    }
}

void BvComboDelegate::addEntry(QComboBox* combo, const QString& text, const QVariant& data)
{
    // Inserting at count() appends, so entries keep the order addEntries adds them in.
    combo->insertItem(combo->count(), QIcon(), text, data);
}
