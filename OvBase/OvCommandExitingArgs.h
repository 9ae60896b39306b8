#pragma once

#include "OvBaseExport.h"
#include "OvUndoRedoCommand.h"

#include <QMetaType>
#include <boost/shared_ptr.hpp>
#include <string>

// How a command ended: aborted or not, the action that undoes it (may be null) and a message.
// Copies share the undo action.
class OVBASE_EXPORT OvCommandExitingArgs
{
public:
    OvCommandExitingArgs();
    explicit OvCommandExitingArgs(bool aborted);
    OvCommandExitingArgs(bool aborted, const boost::shared_ptr<OvUndoRedoCommand>& undoCommand);
    OvCommandExitingArgs(bool aborted, const boost::shared_ptr<OvUndoRedoCommand>& undoCommand,
                         const std::string& outputMessage);
    OvCommandExitingArgs(const OvCommandExitingArgs& other);
    OvCommandExitingArgs& operator=(const OvCommandExitingArgs& other);
    virtual ~OvCommandExitingArgs();

    bool aborted() const { return m_aborted; }
    const boost::shared_ptr<OvUndoRedoCommand>& undoCommand() const { return m_undoCommand; }
    const std::string& outputMessage() const { return m_outputMessage; }

private:
    bool m_aborted;
    boost::shared_ptr<OvUndoRedoCommand> m_undoCommand;
    std::string m_outputMessage;
};

Q_DECLARE_METATYPE(OvCommandExitingArgs)
