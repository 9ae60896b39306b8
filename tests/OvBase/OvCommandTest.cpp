/*
 * Tests the command layer. It covers the exit arguments a command emits, the prototype's create()
 * and the QObject companion that carries a command's signals, and the meta-type registration used
 * when a spy reads those arguments back. It also tests an undo stack that holds an undo stack and
 * a redo stack of actions. An action's execute() returns its inverse; undo and redo run the top
 * entry and push the returned inverse onto the opposite stack. Two local helpers serve as a
 * recording action and as a command that finishes at once.
 */
#include "OvBaseQMetaTypeRegister.h"
#include "OvCommand.h"
#include "OvCommandExitingArgs.h"
#include "OvCommandQObject.h"
#include "OvUndoCommandStack.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <stdexcept>

namespace
{
// An action that records what ran and returns a chosen inverse.
class RecordingAction : public OvUndoRedoCommand
{
public:
    // The log is not owned and must outlive the action; each execute appends the action's name to
    // it.
    RecordingAction(const QString& name, std::vector<QString>* log) : OvUndoRedoCommand(name), m_log(log) {}
    // This is returned by execute and is null unless a test sets it. With a null inverse, the
    // stack drops the entry and pushes nothing.
    boost::shared_ptr<OvUndoRedoCommand> inverse;
    // Runs after the name is logged, so a test can push onto the stack, or throw, from inside
    // execute.
    std::function<void()> sideEffect;

    boost::shared_ptr<OvUndoRedoCommand> execute() override
    {
        m_log->push_back(getCommandName());
        if (sideEffect)
            sideEffect();
        return inverse;
    }

private:
    std::vector<QString>* m_log;
};

class FinishingCommand : public OvCommand
{
public:
    FinishingCommand() : OvCommand("Finish") {}
    void execute(const std::string& argument) override
    {
        // Emits a completed exit, not aborted and with no undo action. Its message is built from
        // the argument, so "now" gives "done now".
        emitCommandExiting(OvCommandExitingArgs(false, nullptr, "done " + argument));
    }
};
} // namespace

TEST(OvCommandExitingArgs, constructorsSetAbortedUndoAndMessage)
{
    // A default-constructed instance counts as aborted. Passing false gives a completed one with a
    // null undo action and an empty message.
    EXPECT_TRUE(OvCommandExitingArgs().aborted());
    const OvCommandExitingArgs completed(false);
    EXPECT_FALSE(completed.aborted());
    EXPECT_FALSE(completed.undoCommand());
    EXPECT_TRUE(completed.outputMessage().empty());
}

TEST(OvCommandExitingArgs, copiesShareTheUndoAction)
{
    boost::weak_ptr<OvUndoRedoCommand> watch;
    {
        OvCommandExitingArgs copy;
        {
            // After the inner scope only the copy holds the action, so the weak pointer stays
            // alive until the copy goes. This shows that copies share ownership of the action.
            auto action = boost::make_shared<OvUndoRedoCommand>("A");
            watch = action;
            OvCommandExitingArgs original(false, action, "m");
            copy = original;
            EXPECT_EQ(copy.undoCommand().get(), original.undoCommand().get());
        }
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

TEST(OvCommand, createOfPlainCommandIsInvalidCommandOnGuiThread)
{
    // create() on a plain OvCommand gives an object named "__invalid_command". Its flags are
    // verbose, not immediate and repeatable, and its companion lives on the GUI thread.
    const OvCommand prototype("Proto");
    const boost::shared_ptr<OvCommand> copy = prototype.create();
    EXPECT_EQ(copy->getCommandName(), "__invalid_command");
    EXPECT_TRUE(copy->verbose());
    EXPECT_FALSE(copy->isImmediate());
    EXPECT_TRUE(copy->isRepeatable());
    EXPECT_EQ(copy->qObjectCommandBase()->thread(), QCoreApplication::instance()->thread());
}

TEST(OvCommand, companionMadeOnWorkerThreadEndsOnGuiThread)
{
    OvCommand* made = nullptr;
    // The command is built on a worker thread. Its companion must still end up on the GUI thread
    // once the worker has finished.
    QThread* worker = QThread::create([&made] { made = new OvCommand("Worker"); });
    worker->start();
    worker->wait();
    delete worker;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->qObjectCommandBase()->thread(), QCoreApplication::instance()->thread());
    delete made;
}

TEST(OvCommand, exitSignalCarriesTheArgs)
{
    // Called before the spy, so that the signal's argument can be stored in a QVariant and read
    // back with value<OvCommandExitingArgs>().
    OvBaseQMetaTypeRegister::registerMetaType();
    FinishingCommand command;
    QSignalSpy spy(command.qObjectCommandBase(), &OvCommandQObject::commandExiting);
    command.execute("now");
    ASSERT_EQ(spy.count(), 1);
    const auto args = spy.at(0).at(0).value<OvCommandExitingArgs>();
    EXPECT_FALSE(args.aborted());
    EXPECT_EQ(args.outputMessage(), "done now");
}

TEST(OvBaseQMetaTypeRegister, secondCallRegistersNothingAndSaysSo)
{
    OvBaseQMetaTypeRegister::registerMetaType();
    // Static, because only a capture-less lambda converts to the QtMessageHandler function
    // pointer.
    static QString captured;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { captured += text; });
    // The first call makes sure the types are registered whatever earlier tests did. This second
    // call must only print the notice.
    OvBaseQMetaTypeRegister::registerMetaType();
    qInstallMessageHandler(previous);
    EXPECT_EQ(captured, "OvBase already registered qmetatypes");
    EXPECT_NE(QMetaType::type("OvCommandExitingArgs"), QMetaType::UnknownType);
}

TEST(OvUndoCommandStack, clearReleasesEveryActionAndClearRedosKeepsUndos)
{
    std::vector<QString> log;
    OvUndoCommandStack stack;
    boost::weak_ptr<OvUndoRedoCommand> a, b, c;
    {
        auto pa = boost::make_shared<RecordingAction>("a", &log);
        auto pb = boost::make_shared<RecordingAction>("b", &log);
        auto pc = boost::make_shared<RecordingAction>("c", &log);
        // Once this block ends, the stack holds the only strong references, so the weak pointers
        // tell when the actions are released.
        a = pa, b = pb, c = pc;
        stack.undos().push(pa);
        stack.undos().push(pb);
        stack.redos().push(pc);
    }
    // The copy shares the same action pointers. clearRedos() drops only the redo entry, and all
    // three actions expire only after both the copy and the stack are cleared.
    OvUndoCommandStack copy = stack;
    copy.clearRedos();
    EXPECT_EQ(copy.undos().size(), 2u);
    EXPECT_TRUE(copy.redos().empty());
    copy.clear();
    stack.clear();
    EXPECT_TRUE(stack.undos().empty());
    EXPECT_TRUE(a.expired() && b.expired() && c.expired());
}

TEST(OvUndoCommandStack, undoThenRedoMovesInversesBetweenStacks)
{
    std::vector<QString> log;
    OvUndoCommandStack stack;
    auto older = boost::make_shared<RecordingAction>("B", &log);
    auto newest = boost::make_shared<RecordingAction>("A", &log);
    auto inverse = boost::make_shared<RecordingAction>("A'", &log);
    auto inverseOfInverse = boost::make_shared<RecordingAction>("A''", &log);
    newest->inverse = inverse;
    inverse->inverse = inverseOfInverse;
    stack.undos().push(older);
    stack.undos().push(newest);

    // Undo runs A, pops it and pushes its inverse A' onto the redo stack. Redo then runs A' and
    // pushes A'' onto the undo stack. B and A'' never run, so the log holds only A and A'.
    stack.undo();
    ASSERT_EQ(stack.undos().size(), 1u);
    EXPECT_EQ(stack.undos().top(), older);
    ASSERT_EQ(stack.redos().size(), 1u);
    EXPECT_EQ(stack.redos().top(), inverse);

    stack.redo();
    EXPECT_TRUE(stack.redos().empty());
    EXPECT_EQ(stack.undos().top(), inverseOfInverse);
    EXPECT_EQ(log, (std::vector<QString>{"A", "A'"}));
}

TEST(OvUndoCommandStack, nullInverseIsConsumed)
{
    std::vector<QString> log;
    OvUndoCommandStack stack;
    // With no inverse, the action runs once and leaves both stacks empty. The second undo on the
    // empty stack runs nothing, so the log keeps its single entry.
    stack.undos().push(boost::make_shared<RecordingAction>("once", &log));
    stack.undo();
    EXPECT_TRUE(stack.undos().empty());
    EXPECT_TRUE(stack.redos().empty());
    stack.undo(); // empty: nothing happens
    EXPECT_EQ(log.size(), 1u);
}

// Regression: the entry used to be popped after it ran, so an entry that pushed onto the same
// stack had the new entry popped in its place.
TEST(OvUndoCommandStack, entryThatPushesOrThrowsLeavesStackConsistent)
{
    std::vector<QString> log;
    OvUndoCommandStack stack;
    auto pushed = boost::make_shared<RecordingAction>("pushed", &log);
    auto pusher = boost::make_shared<RecordingAction>("pusher", &log);
    // The entry is popped before it runs, so what it pushes during execute stays on the stack as
    // the new top.
    pusher->sideEffect = [&] { stack.undos().push(pushed); };
    stack.undos().push(pusher);
    stack.undo();
    ASSERT_EQ(stack.undos().size(), 1u);
    EXPECT_EQ(stack.undos().top(), pushed);

    auto thrower = boost::make_shared<RecordingAction>("thrower", &log);
    thrower->sideEffect = [] { throw std::runtime_error("fails"); };
    // The throwing entry is already off the redo stack when the exception leaves redo(). The undo
    // stack is untouched and still holds only the pushed action.
    stack.redos().push(thrower);
    EXPECT_THROW(stack.redo(), std::runtime_error);
    EXPECT_TRUE(stack.redos().empty());
    EXPECT_EQ(stack.undos().size(), 1u);
}
