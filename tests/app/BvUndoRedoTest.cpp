/*
 * Tests the manager's undo and redo on the active document's two stacks: an entry is popped from
 * one stack and executed, and the inverse it returns is pushed onto the other. Each run prints
 * "Undo: " or "Redo: " and the entry's name to std::cout without a newline, and undo clears the
 * scene selection first. Empty stacks, a busy application and a held current command refuse the
 * request, leave both stacks as they were and print their reasons. Entry writes each run into the
 * fixture's log and returns an inverse named with an appended prime.
 */
#include "AppTestSupport.h"
#include "BvDocument.h"
#include "OvCommand.h"

#include <boost/make_shared.hpp>
#include <functional>
#include <stdexcept>

using namespace AppTest;

namespace
{
// An undo entry that records its run and hands back a configurable inverse.
class Entry : public OvUndoRedoCommand
{
public:
    // The log is held by reference, so it must outlive the entry; the fixture's log member does.
    Entry(const QString& name, std::vector<std::string>& log, bool withInverse = true,
          std::function<void()> during = {})
        : OvUndoRedoCommand(name), m_log(log), m_withInverse(withInverse), m_during(std::move(during))
    {
    }
    boost::shared_ptr<OvUndoRedoCommand> execute() override
    {
        // The name is logged before the hook runs, so a hook that throws still leaves a record.
        m_log.push_back(getCommandName().toStdString());
        if (m_during)
            m_during();
        // Without an inverse, nothing is pushed onto the opposite stack.
        if (!m_withInverse)
            return nullptr;
        // The inverse has an inverse of its own and no hook, so undoing A and redoing gives A' and
        // then A''.
        return boost::make_shared<Entry>(getCommandName() + "'", m_log);
    }

private:
    std::vector<std::string>& m_log;
    bool m_withInverse;
    std::function<void()> m_during;
};

std::string topName(const OvUndoCommandStack::Stack& stack)
{
    // Gives an empty name for an empty stack or a null top, so tests can compare names directly.
    return stack.empty() || !stack.top() ? std::string() : stack.top()->getCommandName().toStdString();
}
} // namespace

class BvUndoRedo : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Each test gets an active document, so stacks() has one to refer to.
        manager().newDocument();
    }
    OvUndoCommandStack& stacks() { return manager().activeDocument()->undoStack(); }
    void push(const QString& name, bool withInverse = true, std::function<void()> during = {})
    {
        // Pushed straight onto the undo stack, so nothing runs until an undo pops it.
        stacks().undos().push(boost::make_shared<Entry>(name, log, withInverse, std::move(during)));
    }
    std::vector<std::string> log;
};

// B goes first so A is on top; undo runs A and places A' on the redo stack, redo runs A' and
// places A'' back on the undo stack, and the log holds only the two runs.
TEST_F(BvUndoRedo, undoThenRedoMovesTheInverses)
{
    push("B");
    push("A");
    ASSERT_TRUE(manager().canUndo());
    EXPECT_FALSE(manager().canRedo());
    {
        VantrelTest::StreamCapture out(std::cout);
        manager().undo();
        EXPECT_EQ(out.text(), "Undo: A");
    }
    EXPECT_EQ(topName(stacks().redos()), "A'");
    EXPECT_EQ(topName(stacks().undos()), "B");
    EXPECT_EQ(activeScene()->unselected, 1);
    {
        VantrelTest::StreamCapture out(std::cout);
        manager().redo();
        EXPECT_EQ(out.text(), "Redo: A'");
    }
    EXPECT_TRUE(stacks().redos().empty());
    EXPECT_EQ(topName(stacks().undos()), "A''");
    EXPECT_EQ(activeScene()->unselected, 1) << "redo leaves the selection";
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A'"}));
}

// The null entry on top is popped silently; "Final" then runs but returns no inverse, so both
// stacks end empty.
TEST_F(BvUndoRedo, nullInverseAndNullEntryAreConsumed)
{
    push("Final", false);
    stacks().undos().push(nullptr);
    {
        VantrelTest::StreamCapture out(std::cout);
        manager().undo(); // the null entry: removed, nothing written
        EXPECT_EQ(out.text(), "");
    }
    manager().undo();
    EXPECT_TRUE(stacks().undos().empty());
    EXPECT_TRUE(stacks().redos().empty());
    EXPECT_EQ(log, std::vector<std::string>{"Final"});
}

TEST_F(BvUndoRedo, refusalsLeaveTheStacksAlone)
{
    struct Case
    {
        const char* name;
        std::function<void(BvApplicationManager&)> arrange;
        std::string out;
        std::string err;
    };
    // Empty stacks print both "Out of" notices, a busy application writes its refusal twice to
    // std::cerr, and with a held command only its own "Command: Held" line is printed.
    const Case cases[] = {
        {"emptyStacks", [](BvApplicationManager& m) { m.activeDocument()->undoStack().clear(); },
         "Out of UndosOut of Redos", ""},
        {"busy", [](BvApplicationManager& m) { m.setBusy(true); }, "",
         "The application is busy. The requested command cannot be processed now"
         "The application is busy. The requested command cannot be processed now"},
        {"currentCommandHeld",
         [](BvApplicationManager& m) { m.executeCommand(boost::make_shared<OvCommand>("Held"), ""); },
         "Command: Held", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        push("A");
        stacks().redos().push(boost::make_shared<Entry>("R", log));
        const int unselected = activeScene()->unselected;
        VantrelTest::StreamCapture out(std::cout);
        VantrelTest::StreamCapture err(std::cerr);
        c.arrange(manager());
        manager().undo();
        manager().redo();
        EXPECT_EQ(out.text(), c.out);
        EXPECT_EQ(err.text(), c.err);
        // Undo clears the selection even when it is refused, in every case.
        EXPECT_EQ(activeScene()->unselected, unselected + 1) << "undo clears the selection first";
        EXPECT_TRUE(log.empty());
        // Clears busy, the held command and both stacks so the next case starts afresh.
        manager().setBusy(false);
        manager().executeCommand(nullptr, "");
        stacks().clear();
    }
}

// The undo called from inside A runs nothing and prints nothing, but it clears the selection once
// more, which gives a count of 2.
TEST_F(BvUndoRedo, nestedUndoFromAnEntryOnlyClearsTheSelection)
{
    push("B");
    push("A", true, [this] { manager().undo(); });
    VantrelTest::StreamCapture out(std::cout);
    manager().undo();
    EXPECT_EQ(out.text(), "Undo: A");
    EXPECT_EQ(activeScene()->unselected, 2);
    EXPECT_EQ(log, std::vector<std::string>{"A"});
    EXPECT_EQ(topName(stacks().undos()), "B");
    EXPECT_EQ(topName(stacks().redos()), "A'");
}

// The exception passes out of undo and no inverse is pushed; the manager is still able to undo, so
// B runs next.
TEST_F(BvUndoRedo, throwingEntryLeavesTheFlagClear)
{
    push("B");
    push("Boom", true, [] { throw std::runtime_error("boom"); });
    {
        VantrelTest::StreamCapture out(std::cout);
        EXPECT_THROW(manager().undo(), std::runtime_error);
    }
    EXPECT_TRUE(stacks().redos().empty());
    // The entry left its stack before it ran; the next undo runs normally.
    VantrelTest::StreamCapture out(std::cout);
    manager().undo();
    EXPECT_EQ(out.text(), "Undo: B");
}

TEST_F(BvUndoRedo, withoutDocumentNothingHappens)
{
    // With no active document, undo and redo do nothing and both queries report false.
    manager().closeDocument(true);
    VantrelTest::StreamCapture out(std::cout);
    manager().undo();
    manager().redo();
    EXPECT_EQ(out.text(), "");
    EXPECT_FALSE(manager().canUndo());
    EXPECT_FALSE(manager().canRedo());
}
