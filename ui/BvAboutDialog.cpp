/*
 * Builds the About dialog: a header, the read-only version, an update check, links to the manuals,
 * the support address and the licences, and a Close button. The links are rich-text labels that do
 * not open anything themselves. Their linkActivated signal goes to onOpenDocument or onMailTo,
 * which open the target through OvUrlOpener and show a message box when it fails. Document paths
 * are resolved against documentsFolder, a file-wide override that falls back to the application's
 * directory. The update check is started on the main window and reports back through
 * checkFinished.
 */
#include "BvAboutDialog.h"

#include "BvPlainTextMessageBox.h"
#include "OvUrlOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const char* const linkColour = "#00a2ff";

// One function-local static shared by every dialog, so setDocumentsFolder changes where all later
// link clicks look.
QString& replacedDocumentsFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QLabel* makeLinkLabel(QWidget* parent, const QString& text, const QString& target)
{
    // The target and the text are both HTML-escaped, so a character such as & or " cannot break
    // the anchor markup.
    auto* label =
        new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none;\">%3</a>")
                       .arg(target.toHtmlEscaped(), QLatin1String(linkColour), text.toHtmlEscaped()),
                   parent);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With external opening off, a click only emits linkActivated, which is how every link reaches
    // this dialog's handlers.
    label->setOpenExternalLinks(false);
    return label;
}

BvAboutDialog::BvAboutDialog(QWidget* parent) : QDialog(parent)
{
    setProperty("styletype", "BvStyle");
    setWindowTitle(tr("About"));
    buildUi();
}

QString BvAboutDialog::supportAddress()
{
    return QStringLiteral(VANTREL_SUPPORT_EMAIL);
}

QString BvAboutDialog::documentsFolder()
{
    const QString& folder = replacedDocumentsFolder();
    // An empty override means the application's directory, so setDocumentsFolder with an empty
    // string restores the default.
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void BvAboutDialog::setDocumentsFolder(const QString& folder)
{
    replacedDocumentsFolder() = folder;
}

QLabel* BvAboutDialog::documentLink(const QString& relativePath)
{
    // The label shows only the file name but carries the whole relative path:
    // "documentation/Vantrel_UserManual-EN.pdf" shows "Vantrel_UserManual-EN.pdf".
    QLabel* label = makeLinkLabel(this, QFileInfo(relativePath).fileName(), relativePath);
    connect(label, &QLabel::linkActivated, this, &BvAboutDialog::onOpenDocument);
    return label;
}

void BvAboutDialog::buildUi()
{
    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap(QStringLiteral(":/main/logo_48")));
    auto* name = new QLabel(QStringLiteral("Vantrel"), this);
    QFont nameFont = name->font();
    nameFont.setWeight(QFont::Bold);
    // pointSizeF is -1 when the font's size is set in pixels; in that case the size stays as it is
    // and only the weight changes.
    if (nameFont.pointSizeF() > 0)
        nameFont.setPointSizeF(nameFont.pointSizeF() + 4);
    name->setFont(nameFont);
    auto* fullTitle = new QLabel(tr("Structural analysis of buried corrugated-steel culverts"), this);
    fullTitle->setWordWrap(true);
    auto* titles = new QVBoxLayout;
    titles->addWidget(name);
    titles->addWidget(fullTitle);
    auto* header = new QHBoxLayout;
    header->addWidget(logo, 0);
    header->addLayout(titles, 1);

    auto* versionBox = new QGroupBox(tr("Version"), this);
    auto* version = new QLineEdit(QCoreApplication::applicationVersion(), versionBox);
    version->setReadOnly(true);
    auto* versionForm = new QFormLayout(versionBox);
    versionForm->addRow(tr("Version"), version);

    auto* updatesBox = new QGroupBox(tr("Updates"), this);
    // The status may carry the answer's version: plain text, never rich text.
    m_statusLabel = new QLabel(tr("Not checked yet."), updatesBox);
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setWordWrap(true);
    m_checkButton = new QPushButton(tr("Check for updates"), updatesBox);
    auto* updatesRow = new QHBoxLayout(updatesBox);
    updatesRow->addWidget(m_statusLabel, 1);
    updatesRow->addWidget(m_checkButton, 0);

    auto* infoBox = new QGroupBox(tr("Info"), this);
    auto* manuals = new QHBoxLayout;
    manuals->setContentsMargins(0, 0, 0, 0);
    manuals->addWidget(documentLink(QStringLiteral("documentation/Vantrel_UserManual-IT.pdf")));
    manuals->addWidget(new QLabel(QStringLiteral("\u00b7"), infoBox));
    manuals->addWidget(documentLink(QStringLiteral("documentation/Vantrel_UserManual-EN.pdf")));
    manuals->addStretch();
    // The shown text is the bare address, while the link target adds the mailto: scheme that
    // onMailTo checks for.
    QLabel* mail = makeLinkLabel(infoBox, supportAddress(), QStringLiteral("mailto:") + supportAddress());
    connect(mail, &QLabel::linkActivated, this, &BvAboutDialog::onMailTo);
    auto* infoForm = new QFormLayout(infoBox);
    infoForm->addRow(tr("User manual"), manuals);
    infoForm->addRow(tr("Support"), mail);
    infoForm->addRow(tr("EULA"), documentLink(QStringLiteral("License.rtf")));
    infoForm->addRow(tr("Third-party licenses"),
                     documentLink(QStringLiteral("License_3rdPartyLibraries.html")));

    auto* notice = new QLabel(tr("Every result must be checked by a qualified engineer."), this);
    m_closeButton = new QPushButton(tr("Close"), this);
    m_closeButton->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(notice);
    bottom->addStretch();
    bottom->addWidget(m_closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(versionBox);
    layout->addWidget(updatesBox);
    layout->addWidget(infoBox);
    layout->addStretch();
    layout->addLayout(bottom);
    resize(520, 540);

    connect(m_checkButton, &QPushButton::clicked, this, &BvAboutDialog::onCheckUpdates);
    // Close rejects, while a found update accepts in onCheckDone, so the caller can tell the two
    // results apart.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void BvAboutDialog::onCheckUpdates()
{
    // The button stays disabled until onCheckDone or the early return below, so one dialog cannot
    // start overlapping checks.
    m_checkButton->setEnabled(false);
    m_statusLabel->setText(tr("Checking..."));
    // The main window owns the check, so that it outlives this dialog.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    BvUpdateCheck* check = BvUpdateCheck::start(owner, 0);
    // A null result means no check was started; the status text treats that as a check already
    // running.
    if (!check)
    {
        m_statusLabel->setText(tr("A check is already running."));
        m_checkButton->setEnabled(true);
        return;
    }
    // The result reaches this dialog only through this connection; the check object itself belongs
    // to the owner window.
    connect(check, &BvUpdateCheck::checkFinished, this, &BvAboutDialog::onCheckDone);
}

void BvAboutDialog::onCheckDone(BvUpdateCheck::Outcome outcome, BvUpdateInfo info)
{
    m_checkButton->setEnabled(true);
    switch (outcome)
    {
    case BvUpdateCheck::NewVersionAvailable:
        m_statusLabel->setText(tr("Version %1 is available.").arg(info.version));
        // A new version closes the dialog as accepted; every other outcome leaves it open with its
        // status text.
        accept();
        break;
    case BvUpdateCheck::UpToDate:
        m_statusLabel->setText(tr("%1 is up to date.").arg(QStringLiteral("Vantrel")));
        break;
    case BvUpdateCheck::NoAnswer:
    case BvUpdateCheck::BadAnswer:
        m_statusLabel->setText(tr("It was not possible to check for updates."));
        break;
    }
}

void BvAboutDialog::onMailTo(QString link)
{
    const QUrl url(link);
    // Only mailto links are handled; any other scheme is ignored without a message.
    if (url.scheme() != QLatin1String("mailto"))
        return;
    if (!OvUrlOpener::open(url))
        BvPlainTextMessageBox::information(
            this, tr("Mail client"),
            tr("No mail program could be opened. The address is:\n\n%1").arg(url.path(QUrl::FullyDecoded)));
}

void BvAboutDialog::onOpenDocument(QString relative_path)
{
    // QDir::filePath returns an absolute argument unchanged, so only relative paths are resolved
    // against the documents folder.
    const QString fullPath = QDir(documentsFolder()).filePath(relative_path);
    const QString shownPath = QDir::toNativeSeparators(fullPath);
    const QString name = QFileInfo(fullPath).fileName();
    // isFile is false for a missing path and for a directory, and both cases give the not-found
    // message.
    if (!QFileInfo(fullPath).isFile())
    {
        BvPlainTextMessageBox::information(
            this, tr("Document"), tr("%1 was not found. It is expected at:\n\n%2").arg(name, shownPath));
        return;
    }
    if (!OvUrlOpener::open(QUrl::fromLocalFile(fullPath)))
        BvPlainTextMessageBox::information(
            this, tr("Document"),
            tr("No program could be opened to read %1. The file is at:\n\n%2").arg(name, shownPath));
}
