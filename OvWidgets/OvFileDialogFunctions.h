#pragma once

#include "OvWidgetsExport.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>

// The platform dialogs that OvFileDialogManager opens, with the arguments of QFileDialog's static
// functions (dir is the start folder). Tests install stand-ins so that no real dialog waits for a user.
struct OVWIDGETS_EXPORT OvFileDialogFunctions
{
    using FileName =
        std::function<QString(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter, QString* selectedFilter, QFileDialog::Options options)>;
    using FileNames = std::function<QStringList(QWidget* parent, const QString& caption, const QString& dir,
                                                const QString& filter, QString* selectedFilter,
                                                QFileDialog::Options options)>;
    using Directory = std::function<QString(QWidget* parent, const QString& caption, const QString& dir,
                                            QFileDialog::Options options)>;

    FileName getOpenFileName;
    FileNames getOpenFileNames;
    FileName getSaveFileName;
    Directory getExistingDirectory;

    // Qt's own static QFileDialog functions.
    static OvFileDialogFunctions platform();
};
