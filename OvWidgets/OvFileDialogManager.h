#pragma once

#include "OvWidgetsExport.h"

#include <QFileDialog>
#include <QObject>
#include <QString>
#include <QStringList>

struct OvFileDialogFunctions;

// Open and save dialogs that start in the folder last chosen for the same purpose (a named context,
// "General" unless set just before the dialog) and remember every chosen folder in the settings under
// "FileDialogManager/<context>/LastDirectory". An empty result means the user cancelled.
// GUI thread only.
class OVWIDGETS_EXPORT OvFileDialogManager : public QObject
{
    Q_OBJECT
public:
    explicit OvFileDialogManager(QObject* parent = nullptr);
    ~OvFileDialogManager() override;

    // The context of the next dialog; an empty text selects "General". A successful choice resets
    // it to "General", a cancelled dialog leaves it set.
    static void setContext(const QString& context);
    static QString context();

    static QString getOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& filter = QString(), QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    static QStringList getOpenFileNames(QWidget* parent = nullptr, const QString& caption = QString(),
                                        const QString& filter = QString(), QString* selectedFilter = nullptr,
                                        QFileDialog::Options options = QFileDialog::Options());
    // A name typed without a suffix gets the first extension of the chosen filter, else of the first
    // filter in the list that names one. dir, when given, replaces the remembered start folder.
    static QString getSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& filter = QString(), QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options(),
                                   QString* dir = nullptr);
    // Remembers the folder that contains the chosen folder.
    static QString getExistingDirectory(QWidget* parent = nullptr, const QString& caption = QString(),
                                        QFileDialog::Options options = QFileDialog::ShowDirsOnly);

    // Replaces the platform dialogs (for tests); members left empty keep Qt's own dialog.
    static void setDialogFunctions(const OvFileDialogFunctions& functions);
    // The dialogs in use, for a caller that must ask without the manager's remembered folders.
    static const OvFileDialogFunctions& dialogFunctions();

    // The result of the last runOpenFileName, empty when it was cancelled.
    const QString& fileName() const { return m_fileName; }

public slots:
    void runOpenFileName(QWidget* parent = nullptr, QString caption = QString(), QString filter = QString());
    void runMsgBoxInfo(QWidget* parent = nullptr, QString caption = QString(), QString msg = QString());
    void runMsgBoxWarning(QWidget* parent = nullptr, QString caption = QString(), QString msg = QString());

private:
    static QString getLastDir();
    static void saveCurrentDir(const QString& path);

    QString m_fileName;
};
