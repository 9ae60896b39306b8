#pragma once

#include "OvWidgetsExport.h"

#include <QDialog>
#include <QStringList>

class QListView;
class QModelIndex;
class QStringListModel;

// A small list popped up at the mouse pointer: pressing an item picks it, Escape cancels.
class OVWIDGETS_EXPORT OvOneShotListDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OvOneShotListDialog(const QStringList& items, QWidget* parent = nullptr,
                                 Qt::WindowFlags f = Qt::WindowFlags());

    // Shows the items modally just below and right of the mouse pointer and answers the picked row, or
    // -1 for an empty list, Escape, a close, or a parent deleted meanwhile.
    static int showAndSelectItem(const QStringList& items, const QString& title, QWidget* parent = nullptr,
                                 Qt::WindowFlags f = Qt::WindowFlags());

    // The first selected row, or -1.
    int selectedItem() const;

signals:
    void itemEntered(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void onItemEntered(const QModelIndex& index);

private:
    QListView* m_view = nullptr;
    QStringListModel* m_model = nullptr;
};
