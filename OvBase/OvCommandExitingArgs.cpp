/*
 * Builds a command's exit record from whatever the caller knows; a field that is not given stays
 * as a null undo action or an empty message.
 */
#include "OvCommandExitingArgs.h"

// Qt's metatype declaration needs a default constructor; a record made this way reports an abort.
OvCommandExitingArgs::OvCommandExitingArgs() : m_aborted(true) {}

OvCommandExitingArgs::OvCommandExitingArgs(bool aborted) : m_aborted(aborted) {}

OvCommandExitingArgs::OvCommandExitingArgs(bool aborted, const boost::shared_ptr<OvUndoRedoCommand>& undoCommand)
    : m_aborted(aborted), m_undoCommand(undoCommand)
{
}

OvCommandExitingArgs::OvCommandExitingArgs(bool aborted, const boost::shared_ptr<OvUndoRedoCommand>& undoCommand,
                                           const std::string& outputMessage)
    : m_aborted(aborted), m_undoCommand(undoCommand), m_outputMessage(outputMessage)
{
}

OvCommandExitingArgs::OvCommandExitingArgs(const OvCommandExitingArgs& other) = default;

OvCommandExitingArgs& OvCommandExitingArgs::operator=(const OvCommandExitingArgs& other) = default;

OvCommandExitingArgs::~OvCommandExitingArgs() = default;
