#pragma once

#include "BvUpdateCheck.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The About dialog: product, version, an update check on demand, links to the manuals and the legal
// documents beside the program and the support address. The window header runs it modally. Addresses
// and files go to the desktop through OvUrlOpener; a failure ends in one plain-text information box.
class BvAboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BvAboutDialog(QWidget* parent);

    // The build's support address (VANTREL_SUPPORT_EMAIL).
    static QString supportAddress();

    // The folder that holds the documents the dialog opens: the program's folder unless replaced.
    static QString documentsFolder();
    // Replaces the documents folder; an empty string goes back to the program's folder. GUI thread only.
    static void setDocumentsFolder(const QString& folder);

private slots:
    void onCheckUpdates();
    void onCheckDone(BvUpdateCheck::Outcome outcome, BvUpdateInfo info);
    void onMailTo(QString link);
    void onOpenDocument(QString relative_path);

private:
    void buildUi();
    QLabel* documentLink(const QString& relativePath);

    QLabel* m_statusLabel = nullptr;
    QPushButton* m_checkButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};

// A label showing one link: `text` shown, `target` the address that its linkActivated carries. Both are
// HTML-escaped; the label opens nothing itself. `parent` owns the label.
QLabel* makeLinkLabel(QWidget* parent, const QString& text, const QString& target);
