#pragma once

#include "OvScintillaNotification.h"
#include "OvWidgetsExport.h"

#include <Qsci/qsciscintillabase.h>

#include <QByteArray>
#include <cstdint>

// The Scintilla widget the library's editors derive from: QScintilla's base widget, with every
// Scintilla message going through one virtual `send` (so tests can watch them) and QScintilla's
// notifications re-issued as the signals the editor connects to.
class OVWIDGETS_EXPORT OvScintillaEditBase : public QsciScintillaBase
{
    Q_OBJECT

public:
    using uptr_t = std::uintptr_t;
    using sptr_t = std::intptr_t;

    explicit OvScintillaEditBase(QWidget* parent = nullptr);
    ~OvScintillaEditBase() override;

    // Sends one Scintilla message and answers its result. A pointer argument is passed in lParam
    // and must stay valid for the call.
    virtual sptr_t send(unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) const;

signals:
    void doubleClick(int position, int line);
    // After a left-button release over the text (not a margin), once the base has handled it.
    void textAreaClicked(int line, int modifiers);
    void charAdded(int ch);
    void notify(OvScintillaNotification* notification);
    void modified(int type, int position, int length, int linesAdded, const QByteArray& text, int line,
                  int foldNow, int foldPrev);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onScnDoubleClick(int position, int line, int modifiers);
    void onScnMarginClick(int position, int modifiers, int margin);
    void onScnModified(int position, int type, const char* text, int length, int linesAdded, int line,
                       int foldNow, int foldPrev, int token, int annotationLinesAdded);
};
