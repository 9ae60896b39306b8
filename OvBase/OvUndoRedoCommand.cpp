/*
 * The base action does nothing and returns a null inverse, so a stack drops it after one run.
 */
#include "OvUndoRedoCommand.h"

OvUndoRedoCommand::OvUndoRedoCommand(const QString& name) : m_name(name) {}

OvUndoRedoCommand::~OvUndoRedoCommand() = default;

boost::shared_ptr<OvUndoRedoCommand> OvUndoRedoCommand::execute()
{
    return {};
}
