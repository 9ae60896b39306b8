/*
 * Saves the active document as a command. The constructor flag chooses between save and save as;
 * it also names the command, and create copies it.
 */
#include "BvCmdSaveDocument.h"

#include "BvApplicationManager.h"
#include "BvDocument.h"
#include "OvFileDialogManager.h"

#include <QApplication>
#include <boost/make_shared.hpp>

BvCmdSaveDocument::BvCmdSaveDocument(bool saveAs)
    : OvCommand(saveAs ? QStringLiteral("SaveDocumentAs") : QStringLiteral("SaveDocument")), m_saveAs(saveAs)
{
}

void BvCmdSaveDocument::execute(const std::string&)
{
    BvApplicationManager& manager = BvApplicationManager::instance();
    const boost::shared_ptr<BvDocument> document = manager.activeDocument();
    if (!document)
    {
        terminate(true);
        return;
    }
    // A never-saved document has no file of its own, so it is saved as. The member itself is set
    // here, so a later create also yields a save-as command.
    if (document->isNew())
        m_saveAs = true;
    bool saved = false;
    if (m_saveAs)
    {
        OvFileDialogManager::setContext(QStringLiteral("LD_PreDoc"));
        const QString path =
            OvFileDialogManager::getSaveFileName(QApplication::activeWindow(), QObject::tr("Save File As"),
                                                 QString::fromStdString(document->saveFileFilter()));
        saved = manager.saveDocumentAs(path.toStdString(), true);
    }
    else
        saved = manager.saveDocument(true);
    terminate(!saved);
}

void BvCmdSaveDocument::terminate(bool aborted)
{
    emitCommandExiting(OvCommandExitingArgs(aborted));
}

boost::shared_ptr<OvCommand> BvCmdSaveDocument::create() const
{
    return boost::make_shared<BvCmdSaveDocument>(m_saveAs);
}
