/*
 * Keeps a clamped double value behind a single QLineEdit, and checks each keystroke against a
 * QDoubleValidator rebuilt from the current bounds and decimals. Program writes to the text go
 * through writeText, and the m_updating flag keeps them from being handled as typing. Typed text
 * is reverted to m_lastValidText when it becomes invalid, and updates the value when it is
 * acceptable. Finishing the edit clamps the value and rewrites the text. An event filter fills an
 * emptied field with the empty value on Return or on a real focus loss.
 */
#include "OvDoubleLineEdit.h"

#include <QDoubleValidator>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace
{
// Bounds closer than this count as unchanged.
constexpr double sameBound = 1e-16;

// Equal infinite bounds give NaN in the difference, so the exact comparison must come first.
bool sameValue(double a, double b)
{
    return a == b || std::abs(a - b) < sameBound;
}
} // namespace

OvDoubleLineEdit::OvDoubleLineEdit(QWidget* parent) : QWidget(parent)
{
    m_validator = new QDoubleValidator(m_minimum, m_maximum, m_decimals, this);
    m_lineEdit = new QLineEdit(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_lineEdit);
    // Writes the starting value of 0 before the signals are connected, so no signal is emitted for
    // it.
    setTextInternal();
    connect(m_lineEdit, &QLineEdit::textChanged, this, &OvDoubleLineEdit::onTextChanged);
    connect(m_lineEdit, &QLineEdit::editingFinished, this, &OvDoubleLineEdit::onEditingFinished);
    // The filter must see Return and focus-out before the line edit handles them, so an emptied
    // field is filled before editingFinished reads it.
    m_lineEdit->installEventFilter(this);
}

// Callers reject NaN beforehand, because a NaN would fail both tests and pass through unchanged.
double OvDoubleLineEdit::clamped(double value) const
{
    if (value < m_minimum)
        value = m_minimum;
    if (value > m_maximum)
        value = m_maximum;
    return value;
}

void OvDoubleLineEdit::setValue(double value)
{
    if (std::isnan(value))
        return;
    m_value = clamped(value);
    // Text the user is editing is not replaced under the cursor; editing finished writes the text
    // later.
    if (!m_lineEdit->hasFocus())
        setTextInternal();
}

void OvDoubleLineEdit::setValueForced(double value)
{
    if (std::isnan(value))
        return;
    m_value = clamped(value);
    setTextInternal();
}

void OvDoubleLineEdit::setMinimum(double minimum)
{
    if (std::isnan(minimum) || sameValue(minimum, m_minimum))
        return;
    m_minimum = minimum;
    // Raising the maximum keeps minimum <= maximum, which clamped and the validator rely on.
    if (m_minimum > m_maximum)
        m_maximum = m_minimum;
    updateValidator();
    checkRange();
}

void OvDoubleLineEdit::setMaximum(double maximum)
{
    if (std::isnan(maximum) || sameValue(maximum, m_maximum))
        return;
    m_maximum = maximum;
    if (m_maximum < m_minimum)
        m_minimum = m_maximum;
    updateValidator();
    checkRange();
}

void OvDoubleLineEdit::setRange(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return;
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    if (sameValue(low, m_minimum) && sameValue(high, m_maximum))
        return;
    m_minimum = low;
    m_maximum = high;
    updateValidator();
    checkRange();
}

void OvDoubleLineEdit::setDecimals(int decimals)
{
    if (decimals == m_decimals)
        return;
    m_decimals = decimals;
    updateValidator();
    setTextInternal();
}

void OvDoubleLineEdit::setEmptyValue(double value)
{
    if (!std::isnan(value))
        m_emptyValue = value;
}

QString OvDoubleLineEdit::text() const
{
    return m_lineEdit->text();
}

void OvDoubleLineEdit::selectAll()
{
    m_lineEdit->selectAll();
}

void OvDoubleLineEdit::checkRange()
{
    if (m_value >= m_minimum && m_value <= m_maximum)
        return;
    m_value = clamped(m_value);
    if (!m_lineEdit->hasFocus())
        setTextInternal();
}

void OvDoubleLineEdit::updateValidator()
{
    // The validator is not attached to the line edit; onTextChanged calls it directly, so
    // replacing it here takes effect at once.
    delete m_validator;
    m_validator = new QDoubleValidator(m_minimum, m_maximum, m_decimals, this);
}

void OvDoubleLineEdit::writeText(const QString& text)
{
    // Restores the previous flag rather than clearing it, so a nested write during an update keeps
    // suppressing the handler.
    const bool wasUpdating = m_updating;
    m_updating = true;
    m_lineEdit->setText(text);
    m_updating = wasUpdating;
}

void OvDoubleLineEdit::setTextInternal()
{
    // The decimals count after the integer part, so large numbers keep their fraction; an infinite
    // value (allowed by an infinite bound) has no digits to count.
    int integerDigits = 0;
    const double magnitude = std::abs(m_value);
    if (std::isfinite(magnitude) && magnitude >= 1.0)
        integerDigits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    writeText(QLocale().toString(m_value, 'G', m_decimals + integerDigits));
    m_lastValidText = m_lineEdit->text();
}

void OvDoubleLineEdit::onTextChanged(const QString& text)
{
    if (m_updating)
        return;
    QString checked = text;
    int position = m_lineEdit->cursorPosition();
    switch (m_validator->validate(checked, position))
    {
    case QValidator::Invalid:
        // Goes through writeText, so restoring the old text does not trigger this handler again.
        writeText(m_lastValidText);
        break;
    case QValidator::Intermediate:
        // Partial input such as "-" or "1e" is kept, so the user can go on typing.
        m_lastValidText = text;
        break;
    case QValidator::Acceptable:
    {
        m_lastValidText = text;
        bool ok = false;
        const double number = QLocale().toDouble(text, &ok);
        if (!ok || std::isnan(number))
            break;
        // Not clamped here; clamping waits until the edit finishes.
        m_value = number;
        emit valueChanged(m_value);
        break;
    }
    }
}

void OvDoubleLineEdit::onEditingFinished()
{
    bool ok = false;
    const double number = QLocale().toDouble(m_lineEdit->text(), &ok);
    if (ok && !std::isnan(number))
        m_value = clamped(number);
    // Always rewrites the text, which shows the number in its own format. Text that does not parse
    // shows the previous value again.
    setTextInternal();
    emit valueEdited(m_value);
}

bool OvDoubleLineEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit && m_lineEdit->text().trimmed().isEmpty())
    {
        bool fallBack = false;
        if (event->type() == QEvent::FocusOut)
        {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus lost to a window switch or a popup is not the end of the edit, so the field
            // may stay empty for now.
            fallBack = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        }
        else if (event->type() == QEvent::KeyPress)
        {
            const int key = static_cast<QKeyEvent*>(event)->key();
            fallBack = key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        // Typed on purpose (not through writeText), so the usual checks and signals follow.
        if (fallBack)
            m_lineEdit->setText(QLocale().toString(clamped(m_emptyValue), 'G', m_decimals));
    }
    // The event is never consumed, so Return still ends the edit and it then reads the filled-in
    // text.
    return QWidget::eventFilter(watched, event);
}
