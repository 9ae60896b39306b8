/*
 * Shows a read-only, single-selection list that accepts the dialog as soon as an item is pressed,
 * and reports hovered rows through itemEntered. showAndSelectItem runs it modally and reads the
 * picked row from the selection model after exec returns.
 */
#include "OvOneShotListDialog.h"

#include <QCursor>
#include <QKeyEvent>
#include <QListView>
#include <QPointer>
#include <QStringListModel>
#include <QVBoxLayout>

OvOneShotListDialog::OvOneShotListDialog(const QStringList& items, QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    m_model = new QStringListModel(items, this);
    m_view = new QListView(this);
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without mouse tracking the view emits entered only while a button is held.
    m_view->setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    // The view selects the pressed item before emitting pressed, so selectedItem already sees it
    // when the dialog is accepted.
    connect(m_view, &QListView::pressed, this, &QDialog::accept);
    connect(m_view, &QListView::entered, this, &OvOneShotListDialog::onItemEntered);
}

int OvOneShotListDialog::showAndSelectItem(const QStringList& items, const QString& title, QWidget* parent,
                                           Qt::WindowFlags f)
{
    if (items.isEmpty())
        return -1;
    // The dialog belongs to parent: a parent deleted during the modal loop takes the dialog along.
    QPointer<OvOneShotListDialog> dialog = new OvOneShotListDialog(items, parent, f);
    dialog->setWindowTitle(title);
    // These flags replace the ones passed in f, giving a title bar without the usual window
    // buttons.
    dialog->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    dialog->move(QCursor::pos() + QPoint(10, 10));
    dialog->resize(250, 100);
    const int result = dialog->exec();
    // The QPointer becomes null when the parent deleted the dialog during exec, so nothing is read
    // from a deleted object.
    if (!dialog)
        return -1;
    const int row = result == QDialog::Accepted ? dialog->selectedItem() : -1;
    // Deleted later rather than at once, as the dialog has just left its own event loop.
    dialog->deleteLater();
    return row;
}

int OvOneShotListDialog::selectedItem() const
{
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void OvOneShotListDialog::keyPressEvent(QKeyEvent* event)
{
    QDialog::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape)
        reject();
}

void OvOneShotListDialog::onItemEntered(const QModelIndex& index)
{
    emit itemEntered(index.row());
}
