/*
 * Builds the header strip from left to right: five document buttons with normal and hover icons
 * from the toolbar resources, a hidden text-only Debug button, a stretch, a text-only About button
 * and the logo. Clicks on the document buttons are forwarded unchanged as the header's request
 * signals. Debug and About open their dialogs modally right here. Save and Save As are enabled or
 * disabled from outside through the two setters.
 */
#include "BvWindowHeader.h"

#include "BvAboutDialog.h"
#include "BvDebugDialog.h"
#include "BvUiResources.h"
#include "BvWindowHeaderToolButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace
{
// Example: "file_new" gives ":/toolbar/file_new", and the hover variant below gives
// ":/toolbar/file_new-sel".
QIcon toolbarIcon(const char* name)
{
    return QIcon(QStringLiteral(":/toolbar/") + QLatin1String(name));
}

QIcon toolbarHoverIcon(const char* name)
{
    return QIcon(QStringLiteral(":/toolbar/") + QLatin1String(name) + QStringLiteral("-sel"));
}
} // namespace

BvWindowHeader::BvWindowHeader(QWidget* parent) : QFrame(parent)
{
    // Registered first, since the icons and the logo below are loaded from these resources.
    BvUiResources::init();
    m_layout = new QHBoxLayout;
    m_layout->setContentsMargins(0, 0, 5, 0);
    m_layout->setSpacing(0);

    // Each document button takes its icon name as its object name, so "file_new" names the New
    // button.
    const auto document = [](const char* icon, const QString& title, const QString& description)
    {
        BvWindowHeaderToolButton* button =
            makeToolButton(title, toolTipText(title, description), toolbarIcon(icon), toolbarHoverIcon(icon));
        button->setObjectName(QLatin1String(icon));
        return button;
    };
    m_new = document("file_new", tr("New"), tr("Create a new document"));
    m_open = document("file_open", tr("Open"), tr("Open an existing document"));
    m_save = document("file_save", tr("Save"), tr("Save the current document"));
    m_saveAs = document("file_save_as", tr("Save As"), tr("Save the current document with a new name"));
    m_reloadCustomCulverts =
        document("reload_presets", tr("Reload Custom Culverts"),
                 tr("Pick a directory of user-defined culvert JSON files and reload all presets"));

    // Text-only buttons get an empty hover icon, so the swaps on hover exchange one empty icon for
    // another.
    m_debug = new BvWindowHeaderToolButton(QIcon());
    m_debug->setObjectName(QStringLiteral("debug"));
    m_debug->setText(tr("Debug"));
    m_debug->setToolTip(toolTipText(tr("Debug"), tr("Open the debug / unit tests dialog")));
    m_debug->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_debug->setIconSize(QSize(32, 32));
    m_debug->setVisible(false);

    m_about = new BvWindowHeaderToolButton(QIcon());
    m_about->setObjectName(QStringLiteral("about"));
    m_about->setText(tr("About"));
    m_about->setToolTip(toolTipText(tr("About"), tr("Version, license and updates")));
    m_about->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_logo = new QLabel;
    m_logo->setPixmap(QPixmap(QStringLiteral(":/main/logo_48")));

    // The buttons are added left to right in this order. The stretch then pushes About and the
    // logo to the right end.
    for (QWidget* widget : {static_cast<QWidget*>(m_new), static_cast<QWidget*>(m_open),
                            static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_saveAs),
                            static_cast<QWidget*>(m_reloadCustomCulverts), static_cast<QWidget*>(m_debug)})
        m_layout->addWidget(widget);
    m_layout->addStretch(0);
    m_layout->addWidget(m_about);
    m_layout->addWidget(m_logo);
    // Installing the layout makes the header the parent of every widget added to it.
    setLayout(m_layout);

    // Signal-to-signal connections: a click re-emits the request with no handling here.
    connect(m_new, &QToolButton::clicked, this, &BvWindowHeader::newDocumentRequested);
    connect(m_open, &QToolButton::clicked, this, &BvWindowHeader::openDocumentRequested);
    connect(m_save, &QToolButton::clicked, this, &BvWindowHeader::saveDocumentRequested);
    connect(m_saveAs, &QToolButton::clicked, this, &BvWindowHeader::saveDocumentAsRequested);
    connect(m_reloadCustomCulverts, &QToolButton::clicked, this,
            &BvWindowHeader::reloadCustomCulvertsRequested);
    connect(m_debug, &QToolButton::clicked, this, &BvWindowHeader::onDebugClicked);
    connect(m_about, &QToolButton::clicked, this, &BvWindowHeader::onAboutClicked);
}

void BvWindowHeader::setSaveEnabled(bool enabled)
{
    m_save->setEnabled(enabled);
}

void BvWindowHeader::setSaveAsEnabled(bool enabled)
{
    m_saveAs->setEnabled(enabled);
}

BvWindowHeaderToolButton* BvWindowHeader::makeToolButton(const QString& text, const QString& toolTip,
                                                         const QIcon& icon, const QIcon& hoverIcon)
{
    auto* button = new BvWindowHeaderToolButton(hoverIcon);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setIcon(icon);
    // Icon only: `text` is set, but the tool tip is what names the button to the user.
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(32, 32));
    return button;
}

QString BvWindowHeader::toolTipText(const QString& title, const QString& description)
{
    // Both values are filled in one pass, so a "%2" inside the title is not replaced. They are
    // inserted unescaped and read as rich text.
    return QStringLiteral("<html><head/><body><p><span style=\" font-weight:600; color:#0064e6;\">%1</span>"
                          "</p><p>%2</p></body></html>")
        .arg(title, description);
}

void BvWindowHeader::onDebugClicked()
{
    // exec() blocks until the dialog closes, and the stack object is destroyed on return.
    BvDebugDialog dialog(this);
    dialog.exec();
}

void BvWindowHeader::onAboutClicked()
{
    BvAboutDialog dialog(this);
    dialog.exec();
}
