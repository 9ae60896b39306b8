#pragma once

#include "OvWidgetsExport.h"

#include <QDialog>

// A dialog that remembers its geometry between runs in the settings group of its name (key "R"):
// restored on every show, brought back onto the active window's screen, stored whenever the dialog
// ends through done(). While it may not close (a job is running), the close button only warns.
class OVWIDGETS_EXPORT OvPersistentDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OvPersistentDialog(const QString& name, QWidget* parent = nullptr,
                                Qt::WindowFlags f = Qt::WindowFlags());

signals:
    // Emitted at the end of every show event.
    void windowLoaded();

public slots:
    // Stores the geometry, then ends the dialog.
    void done(int result) override;
    void setCanClose(bool canClose);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onWindowLoaded();

private:
    QString m_name;
    bool m_canClose = true;
};
