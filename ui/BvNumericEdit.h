#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;

// The numeric line edits of the task pages: numbers are read and written in the C locale whatever
// the system locale, only finite numbers count, and an edit reaches the document only when the user
// changed its text. Attached to one line edit as its Qt child; the static functions serve editors
// that live elsewhere (the numeric cell delegate).
class BvNumericEdit : public QObject
{
    Q_OBJECT

public:
    // The stored value, read when the edit is written back.
    using Read = std::function<double()>;
    // Offers a typed value; false means it was refused and the stored value is shown again.
    using Apply = std::function<bool(double)>;

    // edit is lent and becomes this object's parent. Shows read() at once. apply runs on
    // editingFinished when the user changed the text to a finite number; other changed text and text
    // the edit's validator does not accept on focus loss are replaced by read(). With an empty apply
    // the owner handles editingFinished itself and only the focus-loss write-back is done here.
    BvNumericEdit(QLineEdit* edit, Read read, Apply apply, int digits = 12);

    // Writes the stored value into the edit, its signals blocked; for document changes.
    void refresh();
    QLineEdit* edit() const { return m_edit; }

    // C-locale number; false for text that is not one, or not finite ("inf", "nan").
    static bool parse(const QString& text, double& value);
    // C locale, format 'g' with the given significant digits.
    static QString format(double value, int digits = 12);
    // Sets the text without emitting the edit's signals and marks it unedited.
    static void show(QLineEdit* edit, double value, int digits = 12);
    // True with the value when the user changed the text since the last show and it parses; the
    // edit counts as unedited afterwards either way.
    static bool takeUserValue(QLineEdit* edit, double& value);
    // For owners that handle editingFinished themselves: true with the value when the user changed
    // the text to a number that accept takes; changed text that is no number or that accept refuses
    // shows stored again. Unchanged text gives false and is left alone.
    static bool takeEditedValue(QLineEdit* edit, double stored, double& value, bool (*accept)(double),
                                int digits = 12);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEditingFinished();

    QLineEdit* m_edit;
    Read m_read;
    Apply m_apply;
    int m_digits;
};
