/*
 * Shows the manager's search paths in a combo box and the current path's folder in a tree of
 * Python files. The buttons, a combo change and a double-click each change the manager and then
 * call saveState; the combo itself is refilled only by updateFromManager, and only when
 * matchManager finds a difference. When the application regains the focus, onFocusChanged drops
 * the paths whose folders no longer exist, with the file-wide flag allowing one such check at a
 * time.
 */
#include "OvScriptExplorerWidget.h"
#include "OvFileDialogManager.h"
#include "OvScriptManager.h"
#include "OvSignalBlockerList.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>
#include <QTreeView>

namespace
{
// One vanished-folder check at a time across all explorers: its box moves the focus again.
bool vanishedCheckRunning = false;
} // namespace

OvScriptExplorerWidget::OvScriptExplorerWidget(const boost::shared_ptr<OvScriptManager>& manager,
                                               QWidget* parent)
    : QWidget(parent), m_manager(manager)
{
    // Row 0 holds the title across all three columns, row 1 the combo and the two buttons, row 2
    // the tree and row 3 the no-path label; updateFromManager shows only one of the tree and the
    // label.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_titleLabel =
        new QLabel("<p><strong>Script Explorer</strong>: Add directories to the search path list of "
                   "your Python scripts</p>",
                   this);
    m_titleLabel->setWordWrap(true);
    layout->addWidget(m_titleLabel, 0, 0, 1, 3);
    m_pathCombo = new QComboBox(this);
    m_pathCombo->setMinimumContentsLength(20);
    m_pathCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(m_pathCombo, 1, 0);
    m_addPathButton = new QToolButton(this);
    m_addPathButton->setIcon(QIcon(":/script/add_path"));
    m_addPathButton->setToolTip(tr("Add a new path to the search path list"));
    layout->addWidget(m_addPathButton, 1, 1);
    m_removePathButton = new QToolButton(this);
    m_removePathButton->setIcon(QIcon(":/script/remove_path"));
    m_removePathButton->setToolTip(tr("Remove the current path from the search path list"));
    layout->addWidget(m_removePathButton, 1, 2);

    m_model = new QFileSystemModel(this);
    m_model->setReadOnly(true);
    m_model->setNameFilters({"*.py"});
    // Files that do not match "*.py" stay listed but disabled instead of hidden, which is why
    // onItemDoubleClicked checks the suffix again.
    m_model->setNameFilterDisables(true);
    m_model->setFilter(m_model->filter() & ~QDir::Dirs);
    m_treeView = new QTreeView(this);
    m_treeView->setAnimated(false);
    m_treeView->setSortingEnabled(true);
    m_treeView->setModel(m_model);
    m_treeView->setColumnWidth(0, m_treeView->width() / 3);
    layout->addWidget(m_treeView, 2, 0, 1, 3);

    m_noPathLabel = new QLabel(
        tr("<html><head/><body><p align=\"center\"><span style=\" font-size:12pt; font-weight:600; "
           "color:#7c7c7c;\">There is no path in the search path list.</span></p><p align=\"center\"><span "
           "style=\" font-size:12pt; font-weight:600; color:#7c7c7c;\">Please use the Add Path command to "
           "add a "
           "new one</span></p></body></html>"),
        this);
    m_noPathLabel->setWordWrap(true);
    m_noPathLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_noPathLabel, 3, 0, 1, 3);

    connect(m_addPathButton, &QToolButton::clicked, this, &OvScriptExplorerWidget::onAddPath);
    connect(m_removePathButton, &QToolButton::clicked, this, &OvScriptExplorerWidget::onRemovePath);
    connect(m_treeView, &QTreeView::doubleClicked, this, &OvScriptExplorerWidget::onItemDoubleClicked);
    // QOverload picks the int overload of the signal. Rebuilding the combo in updateFromManager
    // blocks its signals, so only the user's choices reach onCurrentPathChanged.
    connect(m_pathCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OvScriptExplorerWidget::onCurrentPathChanged);
    // The connection is application-wide; onFocusChanged acts only when the focus arrives from
    // outside the application.
    connect(qApp, &QApplication::focusChanged, this, &OvScriptExplorerWidget::onFocusChanged);
}

OvScriptExplorerWidget::~OvScriptExplorerWidget() = default;

// True only when the count, the current index and every item text match the manager's paths in
// order; for example, paths {A, B} with current 1 against a combo {A, B} showing item 0 gives
// false and forces a rebuild.
bool OvScriptExplorerWidget::matchManager() const
{
    const auto& paths = m_manager->paths();
    if (m_pathCombo->count() != static_cast<int>(paths.size()) ||
        m_pathCombo->currentIndex() != m_manager->currentPathIndex())
        return false;
    for (int i = 0; i < m_pathCombo->count(); ++i)
    {
        if (m_pathCombo->itemText(i) != QString::fromStdString(paths[static_cast<size_t>(i)]))
            return false;
    }
    return true;
}

// setRootPath makes the model load that folder, and setRootIndex then limits the tree to that
// folder's subtree.
void OvScriptExplorerWidget::showRootOfCombo()
{
    m_model->setRootPath(m_pathCombo->currentText());
    m_treeView->setRootIndex(m_model->index(m_pathCombo->currentText()));
}

// Visibility is set before the early return, so adding the first path or removing the last one
// swaps the tree and the label even when the combo already matches.
void OvScriptExplorerWidget::updateFromManager()
{
    const bool hasPaths = !m_manager->paths().empty();
    m_treeView->setVisible(hasPaths);
    m_noPathLabel->setVisible(!hasPaths);
    if (matchManager())
        return;
    // Blocking the combo keeps clear, addItem and setCurrentIndex from reaching
    // onCurrentPathChanged, which would write a passing index back to the manager and save it in
    // the middle of the rebuild.
    OvSignalBlockerList blockers;
    blockers << m_pathCombo;
    m_pathCombo->clear();
    for (const std::string& path : m_manager->paths())
        m_pathCombo->addItem(QString::fromStdString(path));
    if (m_manager->currentPathIndex() != -1)
        m_pathCombo->setCurrentIndex(m_manager->currentPathIndex());
    showRootOfCombo();
}

// An empty path means the dialog was cancelled; addPath appends the new path, so the last index
// selects it.
void OvScriptExplorerWidget::onAddPath()
{
    const QString path =
        OvFileDialogManager::getExistingDirectory(this, tr("Select directory"), QFileDialog::ShowDirsOnly);
    if (path.isEmpty())
        return;
    m_manager->addPath(path.toStdString());
    m_manager->setCurrentPathIndex(static_cast<int>(m_manager->paths().size()) - 1);
    m_manager->saveState();
}

void OvScriptExplorerWidget::onRemovePath()
{
    const int index = m_pathCombo->currentIndex();
    // Guards against index -1 from an empty combo and against a combo that is out of step with the
    // manager.
    if (index < 0 || index >= static_cast<int>(m_manager->paths().size()))
        return;
    m_manager->removePath(index);
    m_manager->saveState();
}

void OvScriptExplorerWidget::onCurrentPathChanged(int index)
{
    // setCurrentPathIndex turns any out-of-range index into -1.
    m_manager->setCurrentPathIndex(index);
    m_manager->saveState();
    showRootOfCombo();
}

void OvScriptExplorerWidget::onItemDoubleClicked(const QModelIndex& index)
{
    // Only a double-click on a selected item opens anything.
    if (!m_treeView->selectionModel()->isSelected(index))
        return;
    const QString path = QDir::toNativeSeparators(m_model->filePath(index));
    const QFileInfo info(path);
    // The suffix test is case-sensitive against the model's own filters, so folders and the
    // disabled non-matching files are ignored; "a.PY" builds "*.PY", which is not in the list.
    if (!info.isFile() || !m_model->nameFilters().contains("*." + info.suffix(), Qt::CaseSensitive))
        return;
    m_manager->openDocument(path.toStdString());
    m_manager->saveState();
}

void OvScriptExplorerWidget::onFocusChanged(QWidget* wold, QWidget* wnew)
{
    // A null old widget with a non-null new one means the focus entered the application from
    // outside; the flag stops focus changes made by the box from starting a nested check while it
    // is open.
    if (wold || !wnew || vanishedCheckRunning)
        return;
    vanishedCheckRunning = true;
    std::vector<std::string> missing;
    for (const std::string& path : m_manager->paths())
    {
        if (!QFileInfo(QString::fromStdString(path)).isDir())
            missing.push_back(path);
    }
    if (!missing.empty())
    {
        qDebug() << "qApp->activeWindow() " << QApplication::activeWindow();
        qDebug() << "qApp->activeModalWidget() " << QApplication::activeModalWidget();
        qDebug() << "qApp->activePopupWidget() " << QApplication::activePopupWidget();
        // Rich text for the line breaks; the paths are escaped.
        QString text = tr("The following directories were renamed or deleted:<br>");
        // At most five names are listed; with eight missing folders, five are named and the text
        // adds "and other 3 directories".
        for (size_t i = 0; i < missing.size() && i < 5; ++i)
            text += "\"" + QString::fromStdString(missing[i]).toHtmlEscaped() + "\"<br>";
        if (missing.size() > 5)
            text += tr("...<br>and other %1 directories<br>.").arg(missing.size() - 5);
        text += tr("They will be deleted from the search path list.");
        QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::RichText);
        box.exec();
        // Each missing path is looked up again in the current list, because every removal shifts
        // the indices of the paths after it.
        for (const std::string& path : missing)
        {
            const auto& paths = m_manager->paths();
            const auto found = std::find(paths.begin(), paths.end(), path);
            if (found != paths.end())
                m_manager->removePath(static_cast<int>(found - paths.begin()));
        }
        m_manager->saveState();
    }
    vanishedCheckRunning = false;
}
