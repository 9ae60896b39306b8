#include "OvDoubleItemDelegate.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <cmath>

OvDoubleItemDelegate::OvDoubleItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* OvDoubleItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setValidator(new QDoubleValidator(m_minimum, m_maximum, m_editDecimals, editor));
    return editor;
}

QString OvDoubleItemDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    const double x = value.toDouble();
    // The integer part's text comes from the double itself: values such as a modulus of 2.1e11 Pa lie
    // far outside the int range.
    int extra = 0;
    if (std::isfinite(x) && x >= 1.0)
        extra = locale.toString(std::trunc(x), 'f', 0).size();
    return locale.toString(x, m_format, m_decimals + extra);
}
