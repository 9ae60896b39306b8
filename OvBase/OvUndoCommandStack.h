#pragma once

#include "OvBaseExport.h"
#include "OvUndoRedoCommand.h"

#include <boost/shared_ptr.hpp>
#include <deque>
#include <stack>

// The undo and redo history of one document. Copies share the actions; moves take them over.
class OVBASE_EXPORT OvUndoCommandStack
{
public:
    using Stack = std::stack<boost::shared_ptr<OvUndoRedoCommand>, std::deque<boost::shared_ptr<OvUndoRedoCommand>>>;

    OvUndoCommandStack();
    OvUndoCommandStack(const OvUndoCommandStack& other);
    OvUndoCommandStack(OvUndoCommandStack&& other) noexcept;
    OvUndoCommandStack& operator=(const OvUndoCommandStack& other);
    OvUndoCommandStack& operator=(OvUndoCommandStack&& other) noexcept;
    ~OvUndoCommandStack();

    Stack& undos() { return m_undos; }
    const Stack& undos() const { return m_undos; }
    Stack& redos() { return m_redos; }
    const Stack& redos() const { return m_redos; }

    void clear();
    void clearUndos();
    void clearRedos();

    // Takes the newest undo entry off its stack, then executes it and pushes a non-null inverse
    // onto the redo stack. The entry leaves the stack before it runs, so an entry that pushes onto
    // this stack or throws leaves both stacks consistent (an exception passes to the caller).
    // Does nothing on an empty stack.
    void undo();
    // The same with the two stacks exchanged.
    void redo();

private:
    static void executeTop(Stack& from, Stack& to);

    Stack m_undos;
    Stack m_redos;
};
