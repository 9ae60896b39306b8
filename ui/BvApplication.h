#pragma once

#include <QApplication>
#include <QTimer>
#include <string>
#include <vector>

// The application object and the start-up sequence: identity, start-up log, translation, number
// locale, style sheet, value-type registration, splash screen, main window, the first document, the
// update check and the 200 ms idle signal, with a failure box when the start goes wrong.
class BvApplication : public QApplication
{
    Q_OBJECT

public:
    // Sets the identity, opens the start-up log, applies the style sheet and keeps argv[1..argc-1].
    BvApplication(int& argc, char** argv);
    ~BvApplication() override;

    // The start-up sequence and the event loop: the loop's exit code, or -1 when the start failed or
    // the running application is not a BvApplication.
    static int run();

    // The program arguments kept by the last construction, in order.
    static const std::vector<std::string>& arguments();

    // Registers the value types that travel through signals and variants; only the first call of the
    // process does anything.
    static void registerMetaTypes();

    // The resource ":/style/stylesheet" as UTF-8 up to its first NUL; empty when it cannot be opened.
    static QString styleSheetText();

signals:
    // Five times a second once the run has started the idle timer.
    void idle();

private slots:
    void onIdle();

private:
    QTimer m_idleTimer;
};
