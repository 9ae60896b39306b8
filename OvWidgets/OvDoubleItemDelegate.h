#pragma once

#include "OvWidgetsExport.h"

#include <QStyledItemDelegate>
#include <limits>

// Shows and edits floating-point values of a model. The display keeps `decimals` significant digits
// after the integer part (numbers of 1 and above gain as many digits as the locale's text of their
// integer part has characters); the editor is a line edit checked by a double validator.
class OVWIDGETS_EXPORT OvDoubleItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit OvDoubleItemDelegate(QObject* parent = nullptr);

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals) { m_decimals = decimals; }
    int editDecimals() const { return m_editDecimals; }
    void setEditDecimals(int decimals) { m_editDecimals = decimals; }
    // A QLocale::toString format character: 'e', 'E', 'f', 'g' or 'G'.
    char format() const { return m_format; }
    void setFormat(char format) { m_format = format; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;

private:
    double m_minimum = std::numeric_limits<double>::lowest();
    double m_maximum = std::numeric_limits<double>::max();
    int m_decimals = 6;
    int m_editDecimals = 12;
    char m_format = 'g';
};
