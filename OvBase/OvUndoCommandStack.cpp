/*
 * Keeps two stacks of shared actions. undo and redo both go through executeTop, which runs the
 * newest entry and puts its inverse on the other stack. Clearing pops entry by entry, releasing
 * the newest action first.
 */
#include "OvUndoCommandStack.h"

#include <utility>

OvUndoCommandStack::OvUndoCommandStack() = default;

OvUndoCommandStack::OvUndoCommandStack(const OvUndoCommandStack& other) = default;

OvUndoCommandStack::OvUndoCommandStack(OvUndoCommandStack&& other) noexcept
    : m_undos(std::move(other.m_undos)), m_redos(std::move(other.m_redos))
{
}

OvUndoCommandStack& OvUndoCommandStack::operator=(const OvUndoCommandStack& other) = default;

OvUndoCommandStack& OvUndoCommandStack::operator=(OvUndoCommandStack&& other) noexcept
{
    m_undos = std::move(other.m_undos);
    m_redos = std::move(other.m_redos);
    return *this;
}

OvUndoCommandStack::~OvUndoCommandStack()
{
    clearRedos();
    clearUndos();
}

void OvUndoCommandStack::clear()
{
    clearUndos();
    clearRedos();
}

void OvUndoCommandStack::clearUndos()
{
    while (!m_undos.empty())
        m_undos.pop();
}

void OvUndoCommandStack::clearRedos()
{
    while (!m_redos.empty())
        m_redos.pop();
}

void OvUndoCommandStack::undo()
{
    executeTop(m_undos, m_redos);
}

void OvUndoCommandStack::redo()
{
    executeTop(m_redos, m_undos);
}

void OvUndoCommandStack::executeTop(Stack& from, Stack& to)
{
    if (from.empty())
        return;
    // The entry is copied before pop, so it stays alive while it runs even when the stack held the
    // last reference.
    const boost::shared_ptr<OvUndoRedoCommand> entry = from.top();
    from.pop();
    if (!entry)
        return;
    const boost::shared_ptr<OvUndoRedoCommand> inverse = entry->execute();
    // An irreversible action leaves nothing behind. Example: undoing an entry with a null inverse
    // shrinks undos by one and leaves redos unchanged.
    if (inverse)
        to.push(inverse);
}
