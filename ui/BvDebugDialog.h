#pragma once

#include <QDialog>

class QComboBox;

// Lists the engine's seven built-in verification tests and runs the chosen one on the GUI thread; its
// report goes to the standard streams (the message terminal). Stays open for further runs.
class BvDebugDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BvDebugDialog(QWidget* parent = nullptr);

    QComboBox* testComboBox() const { return m_tests; }

private slots:
    void onRunClicked();

private:
    QComboBox* m_tests = nullptr;
};
