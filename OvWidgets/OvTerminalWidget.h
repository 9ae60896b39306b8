#pragma once

#include "OvWidgetsExport.h"

#include <QString>
#include <QWidget>
#include <memory>

class QCompleter;
class QKeyEvent;

// A console pane: an output editor that shows what the process writes to std::cout, std::cerr and
// std::clog (from any thread) while the widget exists, above an input line whose lines go to the
// host through `inputSent`. The widget runs nothing itself. GUI thread only.
class OVWIDGETS_EXPORT OvTerminalWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OvTerminalWidget(QWidget* parent = nullptr);
    ~OvTerminalWidget() override;

    // Handles a key the host forwards from elsewhere (for example from the output).
    void processKeyPress(const QKeyEvent* event);
    QString getInputString() const;
    void setInputCompleter(QCompleter* completer);
    // While set, messages are dropped.
    void suppress(bool suppressed);
    // Trims the output to the "maxLines" setting of the group "OvTerminalWidget" (1000 by default).
    void keepOnlyNLines();

public slots:
    // format 0 standard output, 1 errors, 2 notes; any other value shows unstyled.
    void writeMessage(QString value, int format);
    void clear();
    void onInputReturnPressed();

signals:
    void inputSent(QString text, int key = Qt::Key_Return);

protected:
    bool event(QEvent* event) override;

private:
    struct Private;

    void redirectBegin();
    void redirectEnd();
    void sendInput(int key);

    std::unique_ptr<Private> d;
};
