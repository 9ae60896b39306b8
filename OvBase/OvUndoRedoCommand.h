#pragma once

#include "OvBaseExport.h"

#include <QString>
#include <boost/shared_ptr.hpp>

// An undoable action: executing it performs the action and hands back its own inverse.
class OVBASE_EXPORT OvUndoRedoCommand
{
public:
    explicit OvUndoRedoCommand(const QString& name);
    virtual ~OvUndoRedoCommand();

    const QString& getCommandName() const { return m_name; }

    // Performs the action; returns the action that reverses it, or null when it cannot be reversed.
    virtual boost::shared_ptr<OvUndoRedoCommand> execute();

private:
    QString m_name;
};
