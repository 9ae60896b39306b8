/*
 * Routes every file and folder dialog through one replaceable set of dialog functions and
 * remembers, per context name, the last chosen folder in QSettings. Each dialog starts in
 * getLastDir() for the current context. saveCurrentDir() then stores the folder of a non-empty
 * result and resets the context to "General", so a context from setContext() lasts until one
 * dialog succeeds. The context and the function set are function-local statics, shared by the
 * static methods and by every instance's slots.
 */
#include "OvFileDialogManager.h"

#include "OvFileDialogFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace
{
const QString generalContext = QStringLiteral("General");

QString& currentContext()
{
    static QString context = generalContext;
    return context;
}

OvFileDialogFunctions& dialogs()
{
    // Starts as Qt's dialogs; setDialogFunctions overwrites the members in place, so a reference
    // from dialogFunctions() sees later changes.
    static OvFileDialogFunctions functions = OvFileDialogFunctions::platform();
    return functions;
}

QString lastDirectoryKey(const QString& context)
{
    return QStringLiteral("FileDialogManager/") + context + QStringLiteral("/LastDirectory");
}

// Appends the first extension named by one filter, "Documents (*.abc *.xyz)" giving ".abc".
// A filter without exactly one "(" or naming no extension ("All files (*.*)") gives nothing.
bool appendExtensionFromFilter(QString& fileName, const QString& filter)
{
    // "Images (*.png *.jpg)" splits into "Images " and "*.png *.jpg)"; a filter with a second "("
    // gives three parts and is refused.
    const QStringList parts = filter.split('(', Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return false;
    QString patterns = parts[1];
    // "*.png *.jpg)" becomes "png jpg", whose first word is used; "*.*" and "*" become empty and
    // give no extension.
    patterns.remove(')').remove('*').remove('.');
    const QStringList words = patterns.split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return false;
    fileName += '.' + words.first();
    return true;
}
} // namespace

OvFileDialogManager::OvFileDialogManager(QObject* parent) : QObject(parent) {}

OvFileDialogManager::~OvFileDialogManager() = default;

void OvFileDialogManager::setContext(const QString& context)
{
    currentContext() = context.isEmpty() ? generalContext : context;
}

QString OvFileDialogManager::context()
{
    return currentContext();
}

QString OvFileDialogManager::getOpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                                             QString* selectedFilter, QFileDialog::Options options)
{
    const QString result =
        dialogs().getOpenFileName(parent, caption, getLastDir(), filter, selectedFilter, options);
    saveCurrentDir(result);
    return result;
}

QStringList OvFileDialogManager::getOpenFileNames(QWidget* parent, const QString& caption,
                                                  const QString& filter, QString* selectedFilter,
                                                  QFileDialog::Options options)
{
    const QStringList result =
        dialogs().getOpenFileNames(parent, caption, getLastDir(), filter, selectedFilter, options);
    // A cancelled pick is an empty list, which stores nothing and leaves the context set;
    // otherwise the first file's folder is stored.
    if (!result.isEmpty())
        saveCurrentDir(result.first());
    return result;
}

QString OvFileDialogManager::getSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                             QString* selectedFilter, QFileDialog::Options options,
                                             QString* dir)
{
    // The filter the user picked is needed to complete the name, also when the caller does not ask.
    QString ownSelectedFilter;
    if (!selectedFilter)
        selectedFilter = &ownSelectedFilter;
    // The given dir is only the start folder; it is stored just like any other folder, once a file
    // is chosen.
    const QString startDir = dir ? *dir : getLastDir();

    QString result = dialogs().getSaveFileName(parent, caption, startDir, filter, selectedFilter, options);
    // completeSuffix of "report" is empty and of "report.v2" is "v2", so only a name with no dot
    // at all gets an extension.
    if (!result.isEmpty() && QFileInfo(result).completeSuffix().isEmpty())
    {
        if (!appendExtensionFromFilter(result, *selectedFilter))
        {
            // Selected filter "All files (*)" in "Text (*.txt);;All files (*)" names no extension,
            // so this loop finds ".txt" in the first filter.
            for (const QString& part : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts))
            {
                if (appendExtensionFromFilter(result, part))
                    break;
            }
        }
    }
    // A cancelled dialog gives an empty result, which saveCurrentDir ignores.
    saveCurrentDir(result);
    return result;
}

QString OvFileDialogManager::getExistingDirectory(QWidget* parent, const QString& caption,
                                                  QFileDialog::Options options)
{
    const QString result = dialogs().getExistingDirectory(parent, caption, getLastDir(), options);
    saveCurrentDir(result);
    return result;
}

const OvFileDialogFunctions& OvFileDialogManager::dialogFunctions()
{
    return dialogs();
}

void OvFileDialogManager::setDialogFunctions(const OvFileDialogFunctions& functions)
{
    // Each empty member falls back to Qt's dialog, so a partial set replaces only some dialogs and
    // an empty set restores all four.
    const OvFileDialogFunctions platform = OvFileDialogFunctions::platform();
    OvFileDialogFunctions& current = dialogs();
    current.getOpenFileName =
        functions.getOpenFileName ? functions.getOpenFileName : platform.getOpenFileName;
    current.getOpenFileNames =
        functions.getOpenFileNames ? functions.getOpenFileNames : platform.getOpenFileNames;
    current.getSaveFileName =
        functions.getSaveFileName ? functions.getSaveFileName : platform.getSaveFileName;
    current.getExistingDirectory =
        functions.getExistingDirectory ? functions.getExistingDirectory : platform.getExistingDirectory;
}

void OvFileDialogManager::runOpenFileName(QWidget* parent, QString caption, QString filter)
{
    // Works like getOpenFileName without a selected filter or options, but keeps the result in
    // m_fileName so a caller reaching it as a slot reads it through fileName().
    m_fileName =
        dialogs().getOpenFileName(parent, caption, getLastDir(), filter, nullptr, QFileDialog::Options());
    saveCurrentDir(m_fileName);
}

void OvFileDialogManager::runMsgBoxInfo(QWidget* parent, QString caption, QString msg)
{
    QMessageBox::information(parent, caption, msg, QMessageBox::Ok);
}

void OvFileDialogManager::runMsgBoxWarning(QWidget* parent, QString caption, QString msg)
{
    QMessageBox::warning(parent, caption, msg, QMessageBox::Ok);
}

QString OvFileDialogManager::getLastDir()
{
    // An empty string when nothing has been stored for the context yet.
    return QSettings().value(lastDirectoryKey(currentContext())).toString();
}

void OvFileDialogManager::saveCurrentDir(const QString& path)
{
    if (path.isEmpty())
        return;
    // For a file this is its folder; for a chosen folder "/a/b" it is the parent "/a".
    const QDir folder = QFileInfo(path).absoluteDir();
    // A missing folder is not stored and the context stays set.
    if (!folder.exists())
        return;
    QSettings().setValue(lastDirectoryKey(currentContext()), folder.absolutePath());
    // Resets only after a successful store, so one setContext applies to exactly one completed
    // choice.
    currentContext() = generalContext;
}
