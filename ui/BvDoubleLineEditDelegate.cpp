/*
 * Gives table cells a line-edit editor whose validator accepts C-locale numbers in scientific
 * notation, and hands display and commit to BvNumericEdit's helpers.
 */
#include "BvDoubleLineEditDelegate.h"

#include "BvNumericEdit.h"

#include <QDoubleValidator>
#include <QLineEdit>

BvDoubleLineEditDelegate::BvDoubleLineEditDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* BvDoubleLineEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    auto* validator = new QDoubleValidator(edit);
    // C locale, so the validator accepts the same decimal point on every system, whatever the
    // desktop's locale.
    validator->setLocale(QLocale(QLocale::C, QLocale::AnyCountry));
    validator->setNotation(QDoubleValidator::ScientificNotation);
    edit->setValidator(validator);
    return edit;
}

void BvDoubleLineEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        BvNumericEdit::show(edit, index.data(Qt::EditRole).toDouble());
}

void BvDoubleLineEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                            const QModelIndex& index) const
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    double value = 0.0;
    // The model is written only when takeUserValue returns true; otherwise the cell keeps its
    // value untouched.
    if (edit && BvNumericEdit::takeUserValue(edit, value))
        model->setData(index, value, Qt::EditRole);
}
