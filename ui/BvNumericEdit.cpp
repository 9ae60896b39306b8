#include "BvNumericEdit.h"

#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QValidator>
#include <cmath>

BvNumericEdit::BvNumericEdit(QLineEdit* edit, Read read, Apply apply, int digits)
    : QObject(edit), m_edit(edit), m_read(std::move(read)), m_apply(std::move(apply)), m_digits(digits)
{
    refresh();
    if (m_apply)
        connect(edit, &QLineEdit::editingFinished, this, &BvNumericEdit::onEditingFinished);
    edit->installEventFilter(this);
}

void BvNumericEdit::refresh()
{
    show(m_edit, m_read(), m_digits);
}

bool BvNumericEdit::parse(const QString& text, double& value)
{
    bool ok = false;
    const double parsed = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

QString BvNumericEdit::format(double value, int digits)
{
    return QLocale::c().toString(value, 'g', digits);
}

void BvNumericEdit::show(QLineEdit* edit, double value, int digits)
{
    const QSignalBlocker blocker(edit);
    edit->setText(format(value, digits));
    edit->setModified(false);
}

bool BvNumericEdit::takeUserValue(QLineEdit* edit, double& value)
{
    if (!edit->isModified())
        return false;
    edit->setModified(false);
    return parse(edit->text(), value);
}

bool BvNumericEdit::takeEditedValue(QLineEdit* edit, double stored, double& value, bool (*accept)(double),
                                    int digits)
{
    if (!edit->isModified())
        return false;
    if (takeUserValue(edit, value) && accept(value))
        return true;
    show(edit, stored, digits);
    return false;
}

// Qt emits editingFinished on every focus loss, also for text nobody touched: rewriting such text
// would round a stored value to the shown digits.
void BvNumericEdit::onEditingFinished()
{
    if (!m_edit->isModified())
        return;
    double value = 0.0;
    if (!takeUserValue(m_edit, value) || !m_apply(value))
        refresh();
}

// Text the validator holds as intermediate ("", "1,5") never finishes an edit, so without this the
// edit would keep showing a number the document does not have.
bool BvNumericEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut)
    {
        const QValidator* validator = m_edit->validator();
        QString text = m_edit->text();
        int position = 0;
        if (validator && validator->validate(text, position) != QValidator::Acceptable)
            refresh();
    }
    return QObject::eventFilter(watched, event);
}
