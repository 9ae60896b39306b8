/*
 * A command that asks the manager for a fresh untitled document. It reports through the exiting
 * signal: aborted when the user kept the old document, completed otherwise.
 */
#include "BvCmdNewDocument.h"

#include "BvApplicationManager.h"
#include "BvDocument.h"

#include <boost/make_shared.hpp>
#include <iostream>

BvCmdNewDocument::BvCmdNewDocument() : OvCommand(QStringLiteral("NewDocument")) {}

void BvCmdNewDocument::execute(const std::string&)
{
    if (!BvApplicationManager::instance().newDocument())
    {
        std::cerr << "Error: Cannot create a new Document";
        terminate(true);
        return;
    }
    terminate(false);
}

void BvCmdNewDocument::terminate(bool aborted)
{
    emitCommandExiting(OvCommandExitingArgs(aborted));
}

boost::shared_ptr<OvCommand> BvCmdNewDocument::create() const
{
    return boost::make_shared<BvCmdNewDocument>();
}
