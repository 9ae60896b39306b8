#pragma once

#include "OvWidgetsExport.h"

#include <QString>
#include <QWidget>
#include <limits>

class QDoubleValidator;
class QLineEdit;

// A line edit for one floating-point number within a range. Typed text that cannot become a number is
// undone at once; a complete number emits valueChanged(), finishing the edit clamps the number into the
// range and emits valueEdited(); an emptied field falls back to the empty value. NaN is never taken as
// a value, bound or empty value; infinite bounds are allowed.
class OVWIDGETS_EXPORT OvDoubleLineEdit : public QWidget
{
    Q_OBJECT
public:
    explicit OvDoubleLineEdit(QWidget* parent = nullptr);

    double value() const { return m_value; }
    // Clamps into the range; rewrites the text only while the field has no focus. No signal.
    void setValue(double value);
    // As setValue, but always rewrites the text.
    void setValueForced(double value);

    double minimum() const { return m_minimum; }
    // A minimum above the maximum raises the maximum too.
    void setMinimum(double minimum);
    double maximum() const { return m_maximum; }
    // A maximum below the minimum lowers the minimum too.
    void setMaximum(double maximum);
    // The bounds in either order.
    void setRange(double a, double b);

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    // The value written into an emptied field when the edit ends.
    double emptyValue() const { return m_emptyValue; }
    void setEmptyValue(double value);

    QString text() const;
    void selectAll();

signals:
    // The typed text became a complete number.
    void valueChanged(double value);
    // Editing finished (focus left or Return).
    void valueEdited(double value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onTextChanged(const QString& text);
    void onEditingFinished();

private:
    double clamped(double value) const;
    void checkRange();
    void setTextInternal();
    void updateValidator();
    // Writes text into the line edit without treating it as typed.
    void writeText(const QString& text);

    double m_value = 0.0;
    double m_minimum = std::numeric_limits<double>::lowest();
    double m_maximum = std::numeric_limits<double>::max();
    int m_decimals = 14;
    double m_emptyValue = 0.0;
    bool m_updating = false;
    QDoubleValidator* m_validator = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QString m_lastValidText;
};
