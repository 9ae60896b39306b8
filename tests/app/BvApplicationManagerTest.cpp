/*
 * Tests the application manager in three groups: command dispatch, the active document's reactions
 * to document-data signals, and the current task, view style and terminal output. ProbeCommand
 * writes every execute and terminate call to a log shared with its clones, and each clone adds a
 * prime to its tag, so the log shows which prototype ran and whether a copy or the registered
 * object did. The reaction tests replay one table of signals against a freshly saved document with
 * one stored step. They count through the fixture's window how often the model data was pushed to
 * the UI.
 */
#include "AppTestSupport.h"
#include "BvApplicationManagerQObject.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvFaceMesher.h"
#include "OvCommand.h"
#include "OvCommandQObject.h"

#include <QSignalSpy>
#include <boost/make_shared.hpp>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace AppTest;

namespace
{
// A command that records what happens to it and to its clones in one shared log.
class ProbeCommand : public OvCommand
{
public:
    // The log is shared and passed on to every clone, so a prototype and all its copies write to
    // one vector.
    ProbeCommand(const QString& name, std::string tag, std::shared_ptr<std::vector<std::string>> log,
                 bool immediate = false)
        : OvCommand(name), m_tag(std::move(tag)), m_log(std::move(log)), m_immediate(immediate)
    {
    }
    void execute(const std::string& argument) override { m_log->push_back(m_tag + " execute " + argument); }
    // Records whether the manager ended this command normally or aborted it, e.g. "current
    // terminate aborted" when another command replaces it.
    void terminate(bool aborted) override
    {
        m_log->push_back(m_tag + (aborted ? " terminate aborted" : " terminate"));
    }
    boost::shared_ptr<OvCommand> create() const override
    {
        // The clone's tag gets a prime, e.g. "second" becomes "second'", so a log entry shows that
        // a fresh copy ran and not the registered prototype.
        return boost::make_shared<ProbeCommand>(getCommandName(), m_tag + "'", m_log, m_immediate);
    }
    // An immediate probe lets the tests check that such commands run while the manager is busy and
    // never become current.
    bool isImmediate() const override { return m_immediate; }

private:
    std::string m_tag;
    std::shared_ptr<std::vector<std::string>> m_log;
    bool m_immediate;
};

using Log = std::shared_ptr<std::vector<std::string>>;
} // namespace

class BvApplicationManagerDispatch : public AppFixture
{
protected:
    void TearDown() override
    {
        // Registering a null prototype under Probe replaces whatever a test registered; the
        // dispatch test below shows a null entry is reported as an invalid prototype.
        manager().registerCommand("Probe", nullptr);
        AppFixture::TearDown();
    }
    Log log = std::make_shared<std::vector<std::string>>();
    // Makes a probe the current command.
    void runCurrent()
    {
        // Running a non-immediate probe makes it current, and the log is cleared so that each test
        // sees only the entries its own steps cause.
        manager().executeCommand(boost::make_shared<ProbeCommand>("Current", "current", log), "x");
        log->clear();
    }
};

TEST_F(BvApplicationManagerDispatch, unknownOrNullPrototypeOnlyWritesToStdout)
{
    runCurrent();
    const auto current = manager().currentCommand();
    manager().registerCommand("Probe", nullptr);
    // The name lookup is case-sensitive: "newdocument" is unknown although "NewDocument" is
    // registered, and a null prototype gets its own message.
    const std::pair<std::string, std::string> cases[] = {
        {"NoSuchCommand", "Unregistered command \"NoSuchCommand\""},
        {"newdocument", "Unregistered command \"newdocument\""},
        {"Probe", "Invalid command prototype \"Probe\""},
    };
    for (const auto& [name, text] : cases)
    {
        VantrelTest::StreamCapture out(std::cout);
        manager().runCommand(name, "");
        // The message is written without a trailing newline, so the whole captured text must equal
        // it.
        EXPECT_EQ(out.text(), text);
    }
    // No refusal replaces or terminates the current command.
    EXPECT_EQ(manager().currentCommand(), current);
    EXPECT_TRUE(log->empty()) << "the current command must not be terminated";
}

TEST_F(BvApplicationManagerDispatch, newDocumentTwiceTerminatesTheFirstAgain)
{
    VantrelTest::StreamCapture out(std::cout);
    manager().runCommand("NewDocument", "");
    const boost::shared_ptr<OvCommand> first = manager().currentCommand();
    ASSERT_TRUE(first);
    // Watches the first command's exit signal so the test can count its exits.
    QSignalSpy exits(first->qObjectCommandBase(), &OvCommandQObject::commandExiting);
    // The second run asks about the first document: it is not modified, so "Close ... ?" Yes.
    VantrelTest::SeenMessageBox seen;
    VantrelTest::answerMessageBox(boxes.get(), seen, QMessageBox::Yes);
    manager().runCommand("NewDocument", "");
    EXPECT_NE(manager().currentCommand(), first);
    // It ended itself inside its run; the replacement terminates it once more, as aborted.
    ASSERT_EQ(exits.count(), 1);
    // The single exit seen here is the abort by the replacing run; the exit inside its own run
    // came before the spy was connected.
    EXPECT_TRUE(exits.at(0).at(0).value<OvCommandExitingArgs>().aborted());
    EXPECT_EQ(seen.text, "Close \"Untitled\" ?");
    // Each run prints "Command: NewDocument" without a newline, so the two runs join into one
    // line.
    EXPECT_EQ(out.text(), "Command: NewDocumentCommand: NewDocument");
}

TEST_F(BvApplicationManagerDispatch, busyRefusesWithoutTouchingTheCurrentCommand)
{
    runCurrent();
    const auto current = manager().currentCommand();
    // While busy, a regular command is refused with a message on the error stream and nothing
    // runs.
    manager().setBusy(true);
    VantrelTest::StreamCapture err(std::cerr);
    manager().runCommand("NewDocument", "");
    manager().setBusy(false);
    EXPECT_EQ(err.text(), "The application is busy. The requested command cannot be processed now");
    EXPECT_EQ(manager().currentCommand(), current);
    EXPECT_TRUE(log->empty());
    // No document exists, which shows NewDocument never ran.
    EXPECT_FALSE(manager().activeDocument());
}

TEST_F(BvApplicationManagerDispatch, immediateCommandRunsEvenWhenBusyAndNeverBecomesCurrent)
{
    runCurrent();
    const auto current = manager().currentCommand();
    manager().setBusy(true);
    VantrelTest::StreamCapture out(std::cout);
    // Executed while busy, the immediate probe still runs; it prints no "Command:" line and leaves
    // the current command in place.
    manager().executeCommand(boost::make_shared<ProbeCommand>("Quick", "quick", log, true), "arg");
    manager().setBusy(false);
    EXPECT_EQ(*log, std::vector<std::string>{"quick execute arg"});
    EXPECT_EQ(manager().currentCommand(), current);
    EXPECT_EQ(out.text(), "");
}

TEST_F(BvApplicationManagerDispatch, replacedPrototypeRunsAFreshCopyOfTheNewOne)
{
    runCurrent();
    manager().registerCommand(boost::make_shared<ProbeCommand>("Probe", "first", log));
    // The second registration under the same name replaces the first, so "first" never appears in
    // the log.
    manager().registerCommand(boost::make_shared<ProbeCommand>("Probe", "second", log));
    VantrelTest::StreamCapture out(std::cout);
    manager().runCommand("Probe", "arg");
    // Running a command first aborts the current one, then executes a clone of the prototype.
    EXPECT_EQ(*log, (std::vector<std::string>{"current terminate aborted", "second' execute arg"}));
    EXPECT_EQ(out.text(), "Command: Probe");
}

namespace
{
// Input: the document becomes modified, its stored results are dropped, the selected step goes to
// -1, and the UI gets one refresh. ModifiedOnly: the document is only marked modified. None:
// nothing changes.
enum class Reaction
{
    Input,
    ModifiedOnly,
    None
};

struct SignalCase
{
    const char* name;
    std::function<void(BvDocumentData&)> emitIt;
    Reaction reaction;
};

// Built once as a function-local static and shared by both reaction tests, so the same signal list
// is checked with and without a document.
const std::vector<SignalCase>& signalCases()
{
    using D = BvDocumentData;
    static const std::vector<SignalCase> cases = {
        {"productDataChanged", [](D& d) { emit d.productDataChanged(BvProductData()); }, Reaction::Input},
        {"productDataCountChanged", [](D& d) { emit d.productDataCountChanged(1); }, Reaction::Input},
        {"numLayersChanged", [](D& d) { emit d.numLayersChanged(2); }, Reaction::Input},
        {"soilMaterialChanged", [](D& d) { emit d.soilMaterialChanged(0); }, Reaction::Input},
        {"topLayerCountChanged", [](D& d) { emit d.topLayerCountChanged(0); }, Reaction::Input},
        {"topLayerMaterialChanged", [](D& d) { emit d.topLayerMaterialChanged(0); }, Reaction::Input},
        {"meshSizesChanged", [](D& d) { emit d.meshSizesChanged(); }, Reaction::Input},
        {"selfWeightChanged", [](D& d) { emit d.selfWeightChanged(false); }, Reaction::Input},
        {"gammaSelfWeightChanged", [](D& d) { emit d.gammaSelfWeightChanged(1.0); }, Reaction::Input},
        {"gammaGenericChanged", [](D& d) { emit d.gammaGenericChanged(1.0); }, Reaction::Input},
        {"trafficSchemeChanged", [](D& d) { emit d.trafficSchemeChanged(1); }, Reaction::Input},
        {"railwaySWParamsChanged", [](D& d) { emit d.railwaySWParamsChanged(); }, Reaction::Input},
        {"roadLoadParamsChanged", [](D& d) { emit d.roadLoadParamsChanged(); }, Reaction::Input},
        {"distributedProfilePointAdded", [](D& d) { emit d.distributedProfilePointAdded(0); },
         Reaction::Input},
        {"distributedProfilePointRemoved", [](D& d) { emit d.distributedProfilePointRemoved(0); },
         Reaction::Input},
        {"distributedProfilePointChanged", [](D& d) { emit d.distributedProfilePointChanged(0); },
         Reaction::Input},
        {"distributedProfileReset", [](D& d) { emit d.distributedProfileReset(); }, Reaction::Input},
        {"lineLoadPointAdded", [](D& d) { emit d.lineLoadPointAdded(0); }, Reaction::Input},
        {"lineLoadPointRemoved", [](D& d) { emit d.lineLoadPointRemoved(0); }, Reaction::Input},
        {"lineLoadPointChanged", [](D& d) { emit d.lineLoadPointChanged(0); }, Reaction::Input},
        {"lineLoadReset", [](D& d) { emit d.lineLoadReset(); }, Reaction::Input},
        {"analysisSettingsChanged", [](D& d) { emit d.analysisSettingsChanged(); }, Reaction::Input},
        {"soilRowEdit",
         [](D& d)
         {
             // Goes through the setter instead of emitting a signal, so a real row edit is shown
             // to react as input too.
             BvSoilMaterial soil = d.soilMaterial(0);
             soil.E *= 2.0;
             d.setSoilMaterial(0, soil);
         },
         Reaction::Input},
        {"verificationInputsChanged", [](D& d) { emit d.verificationInputsChanged(); },
         Reaction::ModifiedOnly},
        {"metadataChanged", [](D& d) { emit d.metadataChanged(); }, Reaction::ModifiedOnly},
        {"resultDisplayChanged", [](D& d) { emit d.resultDisplayChanged(); }, Reaction::None},
        {"productBuildErrorChanged", [](D& d) { emit d.productBuildErrorChanged(0); }, Reaction::None},
        {"trafficLoadRenderModeChanged", [](D& d) { emit d.trafficLoadRenderModeChanged(); }, Reaction::None},
    };
    return cases;
}
} // namespace

class BvApplicationManagerReactions : public AppFixture
{
protected:
    // A saved document with one stored step, showing step 0.
    void prepare()
    {
        // Clears whatever the previous case left before a new saved document is made.
        manager().closeDocument(true);
        savedDocument("reactions.bcx");
        // One stored step, with step 0 selected, gives the reactions a result to drop and a
        // selection to reset.
        manager().activeDocument()->model().mesh->history.resize(1);
        manager().documentData().setSelectedStep(0);
        // The window counters are zeroed so that only the signal under test is counted.
        window.reset();
    }
};

TEST_F(BvApplicationManagerReactions, everyConnectedSignal)
{
    for (const SignalCase& c : signalCases())
    {
        SCOPED_TRACE(c.name);
        prepare();
        BvDocument& document = *manager().activeDocument();
        c.emitIt(manager().documentData());
        // Both Input and ModifiedOnly mark the document; only Input drops results.
        const bool modified = c.reaction != Reaction::None;
        const bool dropped = c.reaction == Reaction::Input;
        EXPECT_EQ(document.isModified(), modified);
        EXPECT_EQ(document.model().mesh->history.empty(), dropped);
        EXPECT_EQ(manager().documentData().selectedStep(), dropped ? -1 : 0);
        // The UI is refreshed only when results were dropped.
        EXPECT_EQ(window.modelDataToUi, dropped ? 1 : 0);
        // A second edit finds no results any more: it only marks modified.
        c.emitIt(manager().documentData());
        EXPECT_EQ(window.modelDataToUi, dropped ? 1 : 0);
        EXPECT_EQ(document.isModified(), modified);
    }
}

TEST_F(BvApplicationManagerReactions, ignoredWhileLoadsUpdateOrWithoutDocument)
{
    prepare();
    BvDocumentData& data = manager().documentData();
    // While loads are updating, a signal that would otherwise drop results is ignored.
    data.setUpdatingLoads(true);
    emit data.soilMaterialChanged(0);
    data.setUpdatingLoads(false);
    EXPECT_FALSE(manager().activeDocument()->isModified());
    EXPECT_EQ(manager().activeDocument()->model().mesh->history.size(), 1u);

    manager().closeDocument(true);
    window.reset();
    // With no document, no signal may reach the UI.
    for (const SignalCase& c : signalCases())
        c.emitIt(data);
    EXPECT_EQ(window.modelDataToUi, 0);
}

TEST_F(BvApplicationManagerReactions, contentsAppliedByNewAreNotAnEdit)
{
    // New applies its contents through the same data signals, yet the document must stay
    // unmodified and keep the Untitled title.
    manager().newDocument();
    EXPECT_FALSE(manager().activeDocument()->isModified());
    EXPECT_EQ(manager().activeDocument()->title(), "Untitled");
}

// Regression: a listener that throws while new applies the contents used to leave the loading flag
// set, after which no edit ever marked the document modified (and exit asked nothing).
TEST_F(BvApplicationManagerReactions, loadingFlagIsClearedWhenApplyingContentsThrows)
{
    BvDocumentData& data = manager().documentData();
    // A listener on numLayersChanged throws while new applies its contents; the exception comes
    // out of newDocument.
    auto thrower = QObject::connect(&data, &BvDocumentData::numLayersChanged,
                                    [] { throw std::runtime_error("listener failed"); });
    EXPECT_THROW(manager().newDocument(), std::runtime_error);
    QObject::disconnect(thrower);
    ASSERT_TRUE(manager().activeDocument());
    // The document is marked not new before the edit, so the check shows that the loading flag was
    // cleared and edits are seen again.
    manager().activeDocument()->setNew(false);
    emit data.soilMaterialChanged(0);
    EXPECT_TRUE(manager().activeDocument()->isModified());
}

class BvApplicationManagerUi : public AppFixture
{
};

TEST_F(BvApplicationManagerUi, setCurrentTaskEmitsStopThenTaskOnlyOnChange)
{
    std::vector<std::string> events;
    auto* q = manager().qObject();
    auto c1 =
        QObject::connect(q, &BvApplicationManagerQObject::stopAnimations, [&] { events.push_back("stop"); });
    auto c2 = QObject::connect(q, &BvApplicationManagerQObject::currentTaskChanged,
                               [&](BvTask t) { events.push_back("task " + std::to_string(int(t))); });
    manager().setCurrentTask(BvTask::Results);
    // Setting the same task again emits nothing; the first call emits stop before the task change,
    // and Results shows up as 3.
    manager().setCurrentTask(BvTask::Results);
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    EXPECT_EQ(events, (std::vector<std::string>{"stop", "task 3"}));
    EXPECT_EQ(manager().currentTask(), BvTask::Results);
}

TEST_F(BvApplicationManagerUi, setViewStyle)
{
    QSignalSpy spy(manager().qObject(), &BvApplicationManagerQObject::viewStyleChanged);
    // Without a document: store, emit, repaint only.
    manager().setViewStyle(BvViewStyle::Model);
    EXPECT_EQ(window.repaints, 1);
    // Without a document, each change stores the style, emits and repaints, and there is no mesh
    // view to touch.
    manager().setViewStyle(BvViewStyle::Geometry);
    EXPECT_EQ(window.repaints, 2);

    manager().newDocument();
    BvDocument& document = *manager().activeDocument();
    window.reset();
    manager().setViewStyle(BvViewStyle::Model); // mesh view 1 -> 0
    EXPECT_EQ(document.model().modelData.meshView, 0);
    EXPECT_EQ(document.model().mesh->modelData.meshView, 0);
    EXPECT_EQ(window.modelDataToUi, 1);
    manager().setViewStyle(BvViewStyle::Mesh); // 0 -> 1
    EXPECT_EQ(document.model().modelData.meshView, 1);
    manager().setViewStyle(BvViewStyle::Mesh); // unchanged: nothing
    EXPECT_EQ(window.modelDataToUi, 2);
    EXPECT_EQ(window.repaints, 0);
    // A value outside the named styles is stored and emitted, but it changes neither the mesh view
    // nor the UI.
    manager().setViewStyle(static_cast<BvViewStyle>(5));
    EXPECT_EQ(manager().viewStyle(), static_cast<BvViewStyle>(5));
    EXPECT_EQ(window.modelDataToUi, 2);
    EXPECT_EQ(window.repaints, 0);
    EXPECT_EQ(document.model().modelData.meshView, 1);

    // Each pair is the old and new style. Tracing the calls with Geometry 0, Model 1 and Mesh 2
    // gives 0 to 1, 1 to 0, 0 to 1 and 1 to 2. The repeated Mesh emits nothing, and then 2 goes to
    // 5.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 0}, {0, 1}, {1, 2}, {2, 5}};
    ASSERT_EQ(spy.count(), int(expected.size()));
    for (int i = 0; i < spy.count(); ++i)
    {
        EXPECT_EQ(int(spy.at(i).at(0).value<BvViewStyle>()), expected[i].first);
        EXPECT_EQ(int(spy.at(i).at(1).value<BvViewStyle>()), expected[i].second);
    }
}

TEST_F(BvApplicationManagerUi, terminalOutputSwitchIsRegisteredWithTheMesher)
{
    // The face mesher's terminal output points back at the manager, so the manager's switch
    // controls the mesher's output.
    EXPECT_EQ(BvFaceMesher::terminalOutput(), &manager());
    manager().setTerminalOutputEnabled(false);
    EXPECT_FALSE(manager().isTerminalOutputEnabled());
    manager().setTerminalOutputEnabled(true);
    EXPECT_TRUE(manager().isTerminalOutputEnabled());
}

TEST_F(BvApplicationManagerUi, rebuildWithoutProductTableOnlySchedulesTheBuild)
{
    EXPECT_EQ(manager().productDataModel(), nullptr);
    // Without a product table, the rebuild only schedules work; processEvents runs it, and the
    // test passes if nothing fails.
    manager().rebuildAllProducts();
    processEvents();
}
