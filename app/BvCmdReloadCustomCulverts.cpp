/*
 * Wraps the custom culvert reload as a command that finishes inside execute, so each run emits its
 * exiting signal once.
 */
#include "BvCmdReloadCustomCulverts.h"

#include "BvApplicationManager.h"
#include "BvCustomCulvertReload.h"

#include <QApplication>
#include <boost/make_shared.hpp>

BvCmdReloadCustomCulverts::BvCmdReloadCustomCulverts() : OvCommand(QStringLiteral("ReloadCustomCulverts")) {}

void BvCmdReloadCustomCulverts::execute(const std::string&)
{
    // A false result from run means the folder dialog was cancelled, so the command ends aborted.
    terminate(!BvCustomCulvertReload::run(QApplication::activeWindow(),
                                          BvApplicationManager::instance().documentData()));
}

void BvCmdReloadCustomCulverts::terminate(bool aborted)
{
    emitCommandExiting(OvCommandExitingArgs(aborted));
}

boost::shared_ptr<OvCommand> BvCmdReloadCustomCulverts::create() const
{
    return boost::make_shared<BvCmdReloadCustomCulverts>();
}
