/*
 * Builds the analysis settings page: three whole-number fields, two tolerance fields, a
 * tie-contact box and the Run button. Each numeric field reads its value from the document's
 * analysis settings and writes through applyCount or applyTolerance, which reject values out of
 * range. Any change to the document's settings, from this page or elsewhere, refreshes every
 * field. Run executes a fresh analysis command through the application manager.
 */
#include "BvDataPaneAnalysis.h"

#include "BvApplicationManager.h"
#include "BvCmdRunAnalysis.h"
#include "BvDocumentData.h"
#include "BvNumericEdit.h"
#include "BvTDLabel.h"
#include "BvTaskPage.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <boost/make_shared.hpp>
#include <cmath>
#include <limits>

// The Run button's icon lives in this static library; the linker would drop its resource otherwise.
// Outside any namespace: the resource macro declares a function of the enclosing namespace.
static void initAnimationResources()
{
    // The lambda runs only on the first call, so the resource is registered once per process.
    static const bool done = []
    {
        Q_INIT_RESOURCE(animation);
        return true;
    }();
    (void)done;
}

namespace
{
// A whole number from 1 to INT_MAX. Checked here as well as by the validator: the parse is the
// shared C-locale number parse, which would take any finite number.
bool toCount(double value, int& count)
{
    // The range check comes before the cast, so the cast always fits in an int. Examples: 3.0
    // gives 3, while 2.5, 0 and NaN all return false; for NaN, floor(NaN) != NaN holds.
    if (value < 1.0 || value > std::numeric_limits<int>::max() || std::floor(value) != value)
        return false;
    count = static_cast<int>(value);
    return true;
}

QLineEdit* makeIntegerEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    auto* validator = new QIntValidator(edit);
    // The validator rejects 0 and negative numbers as the user types.
    validator->setBottom(1);
    edit->setValidator(validator);
    return edit;
}

QLineEdit* makeNumberEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    auto* validator = new QDoubleValidator(edit);
    // The C locale fixes '.' as the decimal point, matching the parse the fields use.
    validator->setLocale(QLocale::c());
    validator->setBottom(0.0);
    // Allows entries such as 1e-6 for small tolerances.
    validator->setNotation(QDoubleValidator::ScientificNotation);
    edit->setValidator(validator);
    return edit;
}
} // namespace

BvDataPaneAnalysis::BvDataPaneAnalysis(QWidget* parent)
    : QWidget(parent), m_data(BvApplicationManager::instance().documentData())
{
    // Runs before the Run button below loads its icon from this resource.
    initAnimationResources();
    QGridLayout* grid = BvTaskPage::makeScrolledGrid(this);
    // The scrolled content widget; it is the parent of the labels and editors.
    QWidget* content = grid->parentWidget();
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);
    grid->addWidget(
        new BvTDLabel(tr("Analysis"),
                      tr("Configure the staged-incremental Newton-Raphson driver and run the "
                         "analysis. Settings persist in the document and are applied at the start "
                         "of every run."),
                      nullptr),
        0, 0, 1, 3);

    // Each row has three columns: caption, editor and a description that takes the stretch.
    const auto addRow = [&](int row, const QString& caption, QWidget* editor, const QString& description)
    {
        grid->addWidget(new QLabel(caption, content), row, 0);
        grid->addWidget(editor, row, 1);
        grid->addWidget(BvTaskPage::makeDescription(description), row, 2);
    };
    const BvDocumentData& data = m_data;
    // The getter reads the settings again at each refresh. The setter returns false when
    // applyCount rejects the value.
    m_maxIter = new BvNumericEdit(
        makeIntegerEdit(content), [&data] { return double(data.analysisSettings().maxIter); },
        [this](double value) { return applyCount(value, &BvDocumentData::setMaxIter); });
    m_numSteps = new BvNumericEdit(
        makeIntegerEdit(content), [&data] { return double(data.analysisSettings().numSteps); },
        [this](double value) { return applyCount(value, &BvDocumentData::setNumSteps); });
    m_numInitialSubSteps = new BvNumericEdit(
        makeIntegerEdit(content), [&data] { return double(data.analysisSettings().numInitialSubSteps); },
        [this](double value) { return applyCount(value, &BvDocumentData::setNumInitialSubSteps); });
    m_toleranceR = new BvNumericEdit(
        makeNumberEdit(content), [&data] { return data.analysisSettings().tolR; },
        [this](double value) { return applyTolerance(value, &BvDocumentData::setToleranceR); });
    m_toleranceU = new BvNumericEdit(
        makeNumberEdit(content), [&data] { return data.analysisSettings().tolU; },
        [this](double value) { return applyTolerance(value, &BvDocumentData::setToleranceU); });
    m_tieContact = new QCheckBox(content);
    m_tieContact->setChecked(m_data.analysisSettings().tieContact);

    m_maxIter->edit()->setObjectName("maxIterEdit");
    m_numSteps->edit()->setObjectName("numStepsEdit");
    m_numInitialSubSteps->edit()->setObjectName("numInitialSubStepsEdit");
    m_toleranceR->edit()->setObjectName("toleranceREdit");
    m_toleranceU->edit()->setObjectName("toleranceUEdit");
    m_tieContact->setObjectName("tieContactCheckBox");

    addRow(1, tr("Max iterations"), m_maxIter->edit(), tr("Max Newton-Raphson iterations per sub-step."));
    addRow(2, tr("Steps per stage"), m_numSteps->edit(),
           tr("Recorded steps per construction stage (results snapshots)."));
    addRow(3, tr("Initial sub-steps per step"), m_numInitialSubSteps->edit(),
           tr("Initial split of each step; adaptive driver may refine further."));
    addRow(4, tr("Tolerance on ||R||"), m_toleranceR->edit(),
           tr("Absolute convergence tolerance on the residual norm ||R|| (N/m); a residual below it "
              "always ends the iterations."));
    addRow(5, tr("Tolerance on ||dU||"), m_toleranceU->edit(),
           tr("Tolerance on the Newton correction norm ||dU|| (m). A smaller correction ends the "
              "iterations only when ||R|| is also at most 1/1000 of the applied loads and reactions, so "
              "every accepted sub-step is in equilibrium."));
    addRow(6, tr("Tie contact (linear)"), m_tieContact,
           tr("Bond all soil interfaces instead of frictional contact: no sliding and no gap opening. "
              "Disables contact non-linearity for a faster, fully linear interface (soil plasticity is "
              "unaffected)."));
    // Row 7 takes the spare height, which pushes the Run button to the bottom.
    grid->setRowStretch(7, 1);

    m_run = new QPushButton(QIcon(":/animation/play"), tr("Run analysis"), content);
    m_run->setObjectName("runAnalysisButton");
    m_run->setIconSize(QSize(20, 20));
    m_run->setToolTip(
        tr("Build the FE mesh from the current model and run the staged incremental analysis."));
    grid->addWidget(m_run, 8, 0, 1, 3);

    connect(m_run, &QPushButton::clicked, this, &BvDataPaneAnalysis::onRunClicked);
    connect(m_tieContact, &QCheckBox::toggled, this, &BvDataPaneAnalysis::onTieContactToggled);
    // Settings changed from anywhere in the program, this checkbox included, come back through
    // this signal.
    connect(&m_data, &BvDocumentData::analysisSettingsChanged, this,
            &BvDataPaneAnalysis::onAnalysisSettingsChanged);
}

BvDataPaneAnalysis::~BvDataPaneAnalysis()
{
    BvTaskPage::releaseFocus(this);
}

void BvDataPaneAnalysis::setModelDataToUi()
{
    onAnalysisSettingsChanged();
}

// A fresh command, not the registered prototype: the command reports every refusal and failure
// itself and refreshes the panes after a run.
void BvDataPaneAnalysis::onRunClicked()
{
    BvApplicationManager::instance().executeCommand(boost::make_shared<BvCmdRunAnalysis>(), std::string());
}

void BvDataPaneAnalysis::onTieContactToggled(bool checked)
{
    m_data.setTieContact(checked);
}

void BvDataPaneAnalysis::onAnalysisSettingsChanged()
{
    // Each field reloads its value from the document.
    for (BvNumericEdit* edit : {m_maxIter, m_numSteps, m_numInitialSubSteps, m_toleranceR, m_toleranceU})
        edit->refresh();
    // The blocker stops setChecked from emitting toggled, which would write the same value back to
    // the document.
    const QSignalBlocker blocker(m_tieContact);
    m_tieContact->setChecked(m_data.analysisSettings().tieContact);
}

bool BvDataPaneAnalysis::applyCount(double value, void (BvDocumentData::*setter)(int))
{
    int count = 0;
    if (!toCount(value, count))
        return false;
    (m_data.*setter)(count);
    return true;
}

bool BvDataPaneAnalysis::applyTolerance(double value, void (BvDocumentData::*setter)(double))
{
    // Zero is rejected here even though the validator accepts it. For example, 0 is refused and
    // 1e-6 is stored.
    if (value <= 0.0)
        return false;
    (m_data.*setter)(value);
    return true;
}
