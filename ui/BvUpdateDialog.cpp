/*
 * Builds the update announcement: a bold heading, the read-only current and new versions, the
 * release notes turned into plain text, a Close button, and a Download button when the link is an
 * https address. The dialog frees itself when it is closed.
 */
#include "BvUpdateDialog.h"

#include "BvPlainTextMessageBox.h"
#include "BvReleaseNotesText.h"
#include "BvUpdateCheck.h"
#include "OvUrlOpener.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

BvUpdateDialog::BvUpdateDialog(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("styletype", "BvStyle");
}

void BvUpdateDialog::buildUi(BvUpdateDialog* dialog, const BvUpdateInfo& info)
{
    auto* heading = new QLabel(tr("A new version is available."), dialog);
    QFont headingFont = heading->font();
    headingFont.setWeight(QFont::Bold);
    heading->setFont(headingFont);

    auto* currentVersion = new QLineEdit(QCoreApplication::applicationVersion(), dialog);
    currentVersion->setReadOnly(true);
    // Example: label "Spring" with version "2.1" shows as "Spring (2.1)"; an empty label shows
    // just "2.1".
    const QString newVersionText =
        info.label.isEmpty() ? info.version : QStringLiteral("%1 (%2)").arg(info.label, info.version);
    auto* newVersion = new QLineEdit(newVersionText, dialog);
    newVersion->setReadOnly(true);
    auto* form = new QFormLayout;
    form->addRow(tr("Current version"), currentVersion);
    form->addRow(tr("New version"), newVersion);

    // The notes come from the network: shown as plain text, so nothing in them is laid out as rich
    // text, loads a resource or can be clicked.
    auto* notes = new QTextBrowser(dialog);
    notes->setOpenLinks(false);
    notes->setOpenExternalLinks(false);
    notes->setPlainText(BvReleaseNotesText::fromHtml(info.description));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // Checked again here, since buildUi may be given any info and not only what parseAnswer()
    // filtered.
    if (BvUpdateCheck::isWebUrl(info.downloadUrl))
    {
        QPushButton* download = buttons->addButton(tr("Download"), QDialogButtonBox::ActionRole);
        // The address is copied into the lambda, which lives on after this call returns.
        const QUrl url = info.downloadUrl;
        connect(download, &QPushButton::clicked, dialog,
                [dialog, url]
                {
                    // If no browser opens, the address is shown as plain text so the user can copy
                    // it.
                    if (!OvUrlOpener::open(url))
                        BvPlainTextMessageBox::information(
                            dialog, tr("Download"),
                            tr("No browser could be opened. The address is:\n\n%1").arg(url.toString()));
                });
    }
    // The Close button emits rejected, which closes the dialog and so deletes it.
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("What is new"), dialog));
    // Stretch factor 1 gives the notes all the spare height.
    layout->addWidget(notes, 1);
    layout->addWidget(buttons);
    dialog->resize(560, 420);
}
