/*
 * Builds a console pane that takes over std::cout, std::cerr and std::clog for its lifetime and
 * shows what arrives in an output editor above an input line. The constructor lays out the
 * widgets, reads the line limit and then swaps each stream's buffer for a new redirected one; the
 * destructor puts the streams back. A process-wide registry under a mutex lets terminals close in
 * any order. Typed lines leave through inputSent.
 */
#include "OvTerminalWidget.h"

#include "OvRedirectedStreamBuffer.h"
#include "OvScintillaEdit.h"

#include <QCompleter>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <algorithm>
#include <iostream>
#include <mutex>
#include <vector>

namespace
{
constexpr int streamCount = 3;
// Output beyond this many lines (or "maxLines" when larger), by a tenth, drops its oldest lines.
constexpr int outputLineBound = 100000;

// Index 0 is std::cout, 1 std::cerr and anything else std::clog, the same numbering writeMessage's
// format uses.
std::ostream& standardStream(int index)
{
    switch (index)
    {
    case 0:
        return std::cout;
    case 1:
        return std::cerr;
    default:
        return std::clog;
    }
}

int readMaxLines()
{
    bool ok = false;
    // A stored value that does not convert to an int falls back to 1000, just like a missing one.
    const int lines = QSettings().value("OvTerminalWidget/maxLines", 1000).toInt(&ok);
    return ok ? lines : 1000;
}
} // namespace

struct OvTerminalWidget::Private
{
    QGridLayout* layout = nullptr;
    OvScintillaEdit* output = nullptr;
    QLabel* inputLabel = nullptr;
    QLineEdit* input = nullptr;
    OvRedirectedStreamBuffer* buffers[streamCount] = {};
    // The buffer each stream held before this terminal; the array's address is registered
    // globally, so Private must keep its place for the widget's whole life.
    std::streambuf* previous[streamCount] = {};
    bool suppressed = false;
    int maxLines = 1000;
};

namespace
{
// Every terminal that redirects the streams, and every stream buffer ever made. Terminals may be
// destroyed in any order, so each hands the buffers it replaced to the terminal that replaced its
// own. Buffers are never freed: a writer thread may still hold one. Never destroyed, so streams
// written during process exit stay safe.
struct Redirections
{
    std::mutex mutex;
    // The previous-buffer arrays of the live terminals.
    std::vector<std::streambuf**> terminals;
    std::vector<std::unique_ptr<OvRedirectedStreamBuffer>> buffers;
};

Redirections& redirections()
{
    static Redirections* all = new Redirections;
    return *all;
}
} // namespace

OvTerminalWidget::OvTerminalWidget(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    setObjectName("TerminalWidget");
    resize(663, 116);
    const QFont font("Courier New", 9);

    d->layout = new QGridLayout(this);
    d->layout->setObjectName("gridLayout");
    d->layout->setSpacing(2);
    d->layout->setContentsMargins(0, 0, 0, 0);

    d->output = new OvScintillaEdit(this);
    d->output->setObjectName("output_edit");
    d->output->setFont(font);
    d->output->setLanguage(OvScintillaEdit::LanguagePlain);
    d->output->setFrameShape(QFrame::StyledPanel);
    d->output->setFrameShadow(QFrame::Plain);
    d->output->setLineWidth(1);
    d->output->setShowWS(false);
    d->layout->addWidget(d->output, 0, 0, 1, 2);

    d->inputLabel = new QLabel(tr("Input: "), this);
    d->inputLabel->setObjectName("input_label");
    d->layout->addWidget(d->inputLabel, 1, 0);
    d->input = new QLineEdit(this);
    d->input->setObjectName("input_edit");
    d->input->setFont(font);
    d->input->setFrame(true);
    d->input->setClearButtonEnabled(true);
    d->layout->addWidget(d->input, 1, 1);

    setWindowTitle(tr("TerminalWidget"));
    d->maxLines = readMaxLines();
    redirectBegin();
    connect(d->input, &QLineEdit::returnPressed, this, &OvTerminalWidget::onInputReturnPressed);
}

OvTerminalWidget::~OvTerminalWidget()
{
    redirectEnd();
}

void OvTerminalWidget::redirectBegin()
{
    Redirections& all = redirections();
    std::lock_guard<std::mutex> lock(all.mutex);
    for (int i = 0; i < streamCount; ++i)
    {
        all.buffers.push_back(std::make_unique<OvRedirectedStreamBuffer>(this, i));
        d->buffers[i] = all.buffers.back().get();
        // rdbuf returns the buffer being replaced, which may belong to another terminal; it is
        // kept so it can be handed back later.
        d->previous[i] = standardStream(i).rdbuf(d->buffers[i]);
    }
    // Registered only after every entry is filled, under the lock, so a terminal closing meanwhile
    // sees a complete array.
    all.terminals.push_back(d->previous);
}

void OvTerminalWidget::redirectEnd()
{
    Redirections& all = redirections();
    std::lock_guard<std::mutex> lock(all.mutex);
    // Removed first, so the fix-up below patches only other terminals. Example: A and then B
    // redirect std::cout, so B's previous entry is A's buffer; when A closes, std::cout still
    // holds B's buffer, so B's entry is rewritten to A's predecessor, which B restores later.
    all.terminals.erase(std::remove(all.terminals.begin(), all.terminals.end(), d->previous),
                        all.terminals.end());
    for (int i = 0; i < streamCount; ++i)
    {
        OvRedirectedStreamBuffer* own = d->buffers[i];
        own->detach();
        std::ostream& stream = standardStream(i);
        if (stream.rdbuf() == own)
            stream.rdbuf(d->previous[i]);
        else
        {
            // A later terminal replaced ours: it restores our predecessor in our place.
            for (std::streambuf** previous : all.terminals)
                if (previous[i] == own)
                    previous[i] = d->previous[i];
        }
        d->buffers[i] = nullptr;
        d->previous[i] = nullptr;
    }
}

void OvTerminalWidget::writeMessage(QString value, int format)
{
    if (value.isEmpty() || d->suppressed)
        return;
    // Errors (format 1) get terminal style 2 and notes (format 2) style 1; standard output and
    // every other value use style 0.
    const OvScintillaEditTerminalStyle style = format == 1 ? 2 : format == 2 ? 1 : 0;
    d->output->appendTextStdString(value.toUtf8().toStdString(), style);
    // With a limit of 1000 the bound is 100000, so trimming waits until the output passes 110000
    // lines and then keeps the last 100000.
    const int bound = std::max(d->maxLines, outputLineBound);
    if (d->output->send(QsciScintillaBase::SCI_GETLINECOUNT) > bound + bound / 10)
        d->output->keepLastNLines(bound);
    d->output->scrollToEnd();
}

void OvTerminalWidget::clear()
{
    // Called by name, so the output's clear slot runs directly on its own thread and is queued
    // from any other.
    QMetaObject::invokeMethod(d->output, "clear", Qt::AutoConnection);
}

void OvTerminalWidget::onInputReturnPressed()
{
    // Rereads the setting and trims before sending, so a changed limit applies at the next Return.
    keepOnlyNLines();
    sendInput(Qt::Key_Return);
}

void OvTerminalWidget::sendInput(int key)
{
    // The trimmed text leaves with the key that ended it; the line is cleared even when the text
    // was empty.
    emit inputSent(d->input->text().trimmed(), key);
    d->input->clear();
}

void OvTerminalWidget::processKeyPress(const QKeyEvent* event)
{
    const int key = event->key();
    switch (key)
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        sendInput(key);
        return;
    case Qt::Key_Escape:
        d->input->clear();
        return;
    case Qt::Key_Backspace:
        d->input->backspace();
        return;
    default:
        // Control combinations are ignored; other keys are typed at the end of the input line,
        // which also takes focus.
        if (event->modifiers() & Qt::ControlModifier)
            return;
        d->input->setFocus();
        d->input->setText(d->input->text() + event->text());
    }
}

QString OvTerminalWidget::getInputString() const
{
    return d->input->text();
}

void OvTerminalWidget::setInputCompleter(QCompleter* completer)
{
    d->input->setCompleter(completer);
}

void OvTerminalWidget::suppress(bool suppressed)
{
    d->suppressed = suppressed;
}

void OvTerminalWidget::keepOnlyNLines()
{
    d->maxLines = readMaxLines();
    d->output->keepLastNLines(d->maxLines);
}

bool OvTerminalWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride)
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override for a plain Delete keeps an application shortcut from taking it,
        // so it reaches the focused child as an ordinary key press.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier)
        {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}
