/*
 * A command that opens the file named by its argument, or asks for one when the argument is empty,
 * reading it through a worker behind the progress dialog. It reports aborted when the old document
 * was kept or the file could not be read.
 */
#include "BvCmdOpenDocument.h"

#include "BvApplicationManager.h"
#include "BvDocument.h"

#include <boost/make_shared.hpp>
#include <iostream>

BvCmdOpenDocument::BvCmdOpenDocument() : OvCommand(QStringLiteral("OpenDocument")) {}

void BvCmdOpenDocument::execute(const std::string& argument)
{
    bool readFailed = false;
    m_running = true;
    boost::shared_ptr<BvDocument> document;
    try
    {
        document = BvApplicationManager::instance().openDocument(argument, true, &readFailed);
    }
    catch (...)
    {
        // The flag is cleared before rethrowing, so a later terminate still emits.
        m_running = false;
        throw;
    }
    m_running = false;
    if (!document)
        std::cerr << "Error: Cannot open the requested Document";
    terminate(!document || readFailed);
}

void BvCmdOpenDocument::terminate(bool aborted)
{
    // A terminate call that arrives while openDocument runs emits nothing. execute emits the
    // single exit once the open has returned.
    if (!m_running)
        emitCommandExiting(OvCommandExitingArgs(aborted, nullptr));
}

boost::shared_ptr<OvCommand> BvCmdOpenDocument::create() const
{
    return boost::make_shared<BvCmdOpenDocument>();
}
