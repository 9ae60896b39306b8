/*
 * Gives commands a base with empty hooks and a companion QObject through which a command's end is
 * signalled. The constructor creates the companion and moves it to the application's thread, and
 * the destructor releases it with deleteLater.
 */
#include "OvCommand.h"

#include "OvCommandQObject.h"
#include "OvQObjectThreadAffinityUtils.h"

#include <boost/make_shared.hpp>

OvCommand::OvCommand(const QString& name) : m_name(name), m_companion(new OvCommandQObject())
{
    // The companion has no parent, so it can be moved to the application's thread here.
    OvQObjectThreadAffinityUtils::ensureQObjectOnMainThread(m_companion);
}

OvCommand::~OvCommand()
{
    // deleteLater lets a signal being delivered right now finish first.
    m_companion->deleteLater();
    m_companion = nullptr;
}

void OvCommand::execute(const std::string&) {}

void OvCommand::terminate(bool) {}

void OvCommand::parse(const std::string&) {}

void OvCommand::postExecute() {}

// On the base class this only yields a placeholder named __invalid_command; a runnable command
// needs its own override.
boost::shared_ptr<OvCommand> OvCommand::create() const
{
    return boost::make_shared<OvCommand>(QStringLiteral("__invalid_command"));
}

bool OvCommand::isImmediate() const
{
    return false;
}

bool OvCommand::isRepeatable() const
{
    return true;
}

void OvCommand::emitCommandExiting(const OvCommandExitingArgs& args)
{
    emit m_companion->commandExiting(args);
}
