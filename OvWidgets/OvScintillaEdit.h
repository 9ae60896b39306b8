#pragma once

#include "OvScintillaAutoCompleteSource.h"
#include "OvScintillaEditBase.h"
#include "OvWidgetsExport.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <boost/shared_ptr.hpp>
#include <string>

class OvScintillaAutoCompleteWorkingThread;

// 0 plain text, 1 Python, 2 Tcl; any other value styles as plain text.
using OvScintillaEditLanguage = int;
// Styled append: 0 default style, 1 note (Scintilla style 12), 2 error (13), any other value 11.
using OvScintillaEditTerminalStyle = int;

// The library's UTF-8 text editor: plain text, Python or Tcl styling in a light or dark variant,
// auto-indent, marks on the occurrences of a double-clicked word, word completion built on a
// background thread while focused, and styled appends for output panes. Call `setLanguage` after
// construction: styles, margins and lexer exist only from then on. GUI thread only.
class OVWIDGETS_EXPORT OvScintillaEdit : public OvScintillaEditBase
{
    Q_OBJECT

public:
    static constexpr OvScintillaEditLanguage LanguagePlain = 0;
    static constexpr OvScintillaEditLanguage LanguagePython = 1;
    static constexpr OvScintillaEditLanguage LanguageTcl = 2;

    explicit OvScintillaEdit(QWidget* parent = nullptr);
    ~OvScintillaEdit() override;

    void setLanguage(OvScintillaEditLanguage language);
    OvScintillaEditLanguage language() const;

    // Read by every editor at its next `setLanguage`.
    static void setDarkTheme(bool dark);
    static bool darkTheme();

    // The whole text with one trailing zero byte.
    QByteArray getTextQByteArray() const;
    // The text up to its first zero byte.
    QString getTextQString() const;
    std::string getTextStdString() const;

    void setTextStdString(const std::string& text);
    void insertTextStdString(const std::string& text);
    void appendTextStdString(const std::string& text);
    // Appends in a terminal style; only the plain language keeps the style.
    void appendTextStdString(const std::string& text, OvScintillaEditTerminalStyle style);
    // Keeps the last `count` lines; 0 or less empties the text.
    void keepLastNLines(int count);

    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    void emptyUndoBuffer();
    void setSavePoint();

    // 0 CR LF, 1 CR, 2 LF.
    int getEOLMode() const;
    // Sets the mode and converts the existing line ends to it.
    void setEOLMode(int mode);
    bool getShowEOL() const;
    void setShowEOL(bool show);
    bool getShowWS() const;
    void setShowWS(bool show);
    bool wordWrap() const;
    void setWordWrap(bool wrap);
    void autoComputeMarginWidthForLineNumber();

public slots:
    void clear();
    void scrollToStart();
    void scrollToEnd();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private slots:
    void onDoubleClick();
    void onClick();
    void onNotify(OvScintillaNotification* notification);
    void onCharAdded(int ch);
    void onTimeout();
    void onThreadSourceCreated(boost::shared_ptr<OvScintillaAutoCompleteSource> source);

private:
    void defineStyle();
    void defineStyleForLanguage(bool dark);
    void defineMarker(int marker, int symbol, int fore, int back);
    // Bytes [start, end) and a trailing zero byte; empty when end is before start.
    QByteArray getRange(int start, int end) const;
    void autoIndent();
    void showCompletion();

    OvScintillaEditLanguage m_language = LanguagePlain;
    bool m_highlightPlaced = false;
    boost::shared_ptr<OvScintillaAutoCompleteSource> m_source;
    QTimer m_timer;
    // The running completion build, if any: a tick starts none while it runs.
    QPointer<OvScintillaAutoCompleteWorkingThread> m_thread;

    static bool s_dark_theme;
};
