/*
 * Builds the Results page as one scrolled grid and keeps its widgets and the shared document data
 * in step. setModelDataToUi and the two fill helpers write document values into the widgets while
 * the updating flag is set, so the slots ignore the signals those writes raise. Outside that, each
 * slot stores the moved widget's value straight into the document data. The component list depends
 * on the result kind and, for usage factors, on the limit state. The step list depends on the
 * active document's analysis history, so both lists are rebuilt each time rather than kept.
 */
#include "BvDataPaneResults.h"

#include "BvAnalysisCompletion.h"
#include "BvApplicationManager.h"
#include "BvCulvertVerification.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvMesh.h"
#include "BvNumericEdit.h"
#include "BvReportGenerator.h"
#include "BvResultKind.h"
#include "BvTDLabel.h"
#include "BvTaskPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// Upper bound of both scale edits, enforced by the validator while typing and again by applyScale
// at commit.
constexpr double maxScale = 1e9;
// Passed both to the validator and to BvNumericEdit.
constexpr int scaleDigits = 6;

// Scales from 0 to 1e9, C locale; the parse is C-locale as well, so the two agree on every system.
QLineEdit* makeScaleEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    auto* validator = new QDoubleValidator(0.0, maxScale, scaleDigits, edit);
    validator->setLocale(QLocale::c());
    edit->setValidator(validator);
    return edit;
}

// Null when there is no active document, and also when its model holds no mesh; callers handle
// both cases as zero steps.
const BvMesh* activeModel()
{
    const boost::shared_ptr<BvDocument>& document = BvApplicationManager::instance().activeDocument();
    return document ? document->model().mesh.get() : nullptr;
}
} // namespace

BvDataPaneResults::BvDataPaneResults(QWidget* parent)
    : QWidget(parent), m_data(BvApplicationManager::instance().documentData())
{
    // The grid's parent widget is taken as the parent of every caption and editor created below.
    QGridLayout* grid = BvTaskPage::makeScrolledGrid(this);
    QWidget* content = grid->parentWidget();
    grid->addWidget(
        new BvTDLabel(tr("Results"),
                      tr("Inspect the analysis results. Pick the result kind, the component to plot "
                         "on the deformed shape, and the analysis step. The deformation scale "
                         "amplifies the deformed shape; the original mesh is unchanged."),
                      nullptr),
        0, 0, 1, 2);
    const auto addRow = [&](int row, const QString& caption, QWidget* editor)
    {
        grid->addWidget(new QLabel(caption, content), row, 0);
        grid->addWidget(editor, row, 1);
    };
    const auto addCombo = [&](int row, const QString& caption, const char* name)
    {
        auto* combo = new QComboBox(content);
        combo->setObjectName(name);
        addRow(row, caption, combo);
        return combo;
    };
    m_result = addCombo(1, tr("Result"), "resultCombo");
    m_component = addCombo(2, tr("Component"), "componentCombo");
    m_defoSource = addCombo(3, tr("Deformed shape"), "defoSourceCombo");
    m_step = addCombo(4, tr("Step"), "stepCombo");
    // Stays hidden until fillStepCombo finds the active model's analysis incomplete. Plain text,
    // so the completion text is shown literally.
    m_incomplete = new QLabel(content);
    m_incomplete->setObjectName("incompleteAnalysisLabel");
    m_incomplete->setTextFormat(Qt::PlainText);
    m_incomplete->setWordWrap(true);
    m_incomplete->setStyleSheet("QLabel { color: rgb(200, 0, 0); font-weight: bold; }");
    m_incomplete->setVisible(false);
    grid->addWidget(m_incomplete, 5, 0, 1, 2);

    const BvDocumentData& data = m_data;
    // Each scale edit pairs a getter, read on refresh, with a commit routed through applyScale;
    // the member-function pointer picks which document setter receives the value.
    m_deformScale = new BvNumericEdit(
        makeScaleEdit(content), [&data] { return data.deformScale(); },
        [this](double value) { return applyScale(value, &BvDocumentData::setDeformScale); }, scaleDigits);
    m_deformScale->edit()->setObjectName("deformScaleEdit");
    addRow(6, tr("Deformation scale"), m_deformScale->edit());
    m_diagramScale = new BvNumericEdit(
        makeScaleEdit(content), [&data] { return data.diagramScale(); },
        [this](double value) { return applyScale(value, &BvDocumentData::setDiagramScale); }, scaleDigits);
    m_diagramScale->edit()->setObjectName("diagramScaleEdit");
    addRow(7, tr("Diagram scale"), m_diagramScale->edit());

    m_flipBending = new QCheckBox(tr("Flip bending moment sign (view only)"), content);
    m_flipBending->setObjectName("flipBendingCheckBox");
    m_flipBending->setToolTip(
        tr("Mirror the bending-moment colormap and diagram direction only. Does not change "
           "the analysis result or the fibre stresses. Applies to Beam Forces -> M."));
    grid->addWidget(m_flipBending, 8, 0, 1, 2);
    grid->addWidget(new QLabel(tr("Visible domains"), content), 9, 0, 1, 2);
    const auto addDomain = [&](int row, const QString& text, const char* name)
    {
        auto* box = new QCheckBox(text, content);
        box->setObjectName(name);
        grid->addWidget(box, row, 1);
        return box;
    };
    m_showCulverts = addDomain(10, tr("Culverts"), "showCulvertsCheckBox");
    m_showInterfaces = addDomain(11, tr("Interfaces"), "showInterfacesCheckBox");
    m_showConcreteCorners = addDomain(12, tr("Concrete corners"), "showConcreteCornersCheckBox");
    m_showSoil = addDomain(13, tr("Soil"), "showSoilCheckBox");
    m_showTopLayers = addDomain(14, tr("Top layers"), "showTopLayersCheckBox");

    grid->addWidget(new QLabel(tr("Verification factors (γ)"), content), 15, 0, 1, 2);
    const QString gammaCaptions[GammaCount] = {tr("γ M0"), tr("γ M1"), tr("γ M2"), tr("γ Msoil")};
    const QString gammaDescriptions[GammaCount] = {
        tr("Steel partial factor — stress checks in the \"normal\" regime (SLE fibre stress and the squash "
           "load N_u)."),
        tr("Steel partial factor — stress checks in the \"buckling\" regime (ULS plastic-hinge interaction, "
           "EN 1993-1-1 eq. 6.61)."),
        tr("Partial factor for the bolted-joint verifications (EN 1993-1-8)."),
        tr("Soil partial factor applied to the soil modulus in the buckling load N_cr,el.")};
    const char* gammaNames[GammaCount] = {"gammaM0SpinBox", "gammaM1SpinBox", "gammaM2SpinBox",
                                          "gammaMsoilSpinBox"};
    // Each factor takes two grid rows, the spin box and its description below it. Factor i sits at
    // row 16 + 2i with its text at 17 + 2i, so rows 16 to 23 hold the four factors and row 24 is
    // free for the report caption.
    for (int i = 0; i < GammaCount; ++i)
    {
        auto* spin = new QDoubleSpinBox(content);
        spin->setObjectName(gammaNames[i]);
        // setValue clamps into 1 to 5 and rounds to two decimals, so a box can show a value that
        // differs from the one stored.
        spin->setRange(1.0, 5.0);
        spin->setSingleStep(0.05);
        spin->setDecimals(2);
        m_gamma[i] = spin;
        addRow(16 + 2 * i, gammaCaptions[i], spin);
        grid->addWidget(BvTaskPage::makeDescription(gammaDescriptions[i]), 17 + 2 * i, 0, 1, 2);
    }

    grid->addWidget(new QLabel(tr("Verification report"), content), 24, 0, 1, 2);
    m_report = new QPushButton(tr("Generate PDF report"), content);
    m_report->setObjectName("generateReportButton");
    m_report->setToolTip(
        tr("Build a PDF with the structural verification (usage factors) of the analysed culverts."));
    grid->addWidget(m_report, 25, 0, 1, 2);
    // The row after the button takes all spare height, so the rows above stay packed at the top.
    grid->setRowStretch(26, 1);

    // Every result kind goes to the result combo. Only the two displacement kinds can drive the
    // deformed shape, so only they are offered in the deformed-shape combo.
    for (const auto& [kind, name] : resultKindNames())
    {
        m_result->addItem(name, kind);
        if (kind == BvResultDisplacement || kind == BvResultRelativeDisplacement)
            m_defoSource->addItem(name, kind);
    }
    fillComponentCombo();
    // Runs before any signal is connected, so none of its widget writes reaches a slot.
    setModelDataToUi();

    connect(m_result, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &BvDataPaneResults::onResultChanged);
    connect(m_component, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &BvDataPaneResults::onComponentChanged);
    connect(m_defoSource, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &BvDataPaneResults::onDefoSourceChanged);
    connect(m_step, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &BvDataPaneResults::onStepChanged);
    connect(m_flipBending, &QCheckBox::toggled, this, &BvDataPaneResults::onFlipBendingToggled);
    for (QCheckBox* box :
         {m_showCulverts, m_showInterfaces, m_showConcreteCorners, m_showSoil, m_showTopLayers})
        connect(box, &QCheckBox::toggled, this, &BvDataPaneResults::onDomainVisibilityToggled);
    // The lambda carries the index, so one slot serves all four boxes.
    for (int i = 0; i < GammaCount; ++i)
        connect(m_gamma[i], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this, i] { onVerificationGammaEdited(static_cast<Gamma>(i)); });
    connect(m_report, &QPushButton::clicked, this, &BvDataPaneResults::onGenerateReport);
}

BvDataPaneResults::~BvDataPaneResults()
{
    BvTaskPage::releaseFocus(this);
}

void BvDataPaneResults::setModelDataToUi()
{
    updating = true;
    selectByData(m_result, m_data.resultKind());
    // The component list depends on the kind just selected, so it is rebuilt before the stored
    // component is looked up.
    fillComponentCombo();
    selectByData(m_component, m_data.resultComponent());
    // When the stored component is not offered for this kind, selectByData falls back to item 0.
    // Storing that item here keeps document and combo in agreement; for an empty list nothing is
    // stored.
    if (m_component->count() > 0 && m_component->currentData().toInt() != m_data.resultComponent())
        m_data.setResultComponent(m_component->currentData().toInt());
    selectByData(m_defoSource, m_data.defoSource());
    // Steps come from the active model rather than from stored options, so they are rebuilt on
    // every re-read.
    fillStepCombo();
    m_deformScale->refresh();
    m_diagramScale->refresh();
    m_flipBending->setChecked(m_data.flipBending());
    m_showCulverts->setChecked(m_data.showCulverts());
    m_showInterfaces->setChecked(m_data.showInterfaces());
    m_showConcreteCorners->setChecked(m_data.showConcreteCorners());
    m_showSoil->setChecked(m_data.showSoil());
    m_showTopLayers->setChecked(m_data.showTopLayers());
    m_gamma[GammaM0]->setValue(m_data.gammaM0());
    m_gamma[GammaM1]->setValue(m_data.gammaM1());
    m_gamma[GammaM2]->setValue(m_data.gammaM2());
    m_gamma[GammaMsoil]->setValue(m_data.gammaMsoil());
    updating = false;
}

void BvDataPaneResults::setProgress(double) {}

void BvDataPaneResults::fillComponentCombo()
{
    // The flag is saved and restored rather than cleared, so a call made inside setModelDataToUi
    // leaves that caller's guard on.
    const bool wasUpdating = updating;
    updating = true;
    m_component->clear();
    const int kind = m_data.resultKind();
    const bool sls = BvCulvertVerification::isServiceability(m_data);
    // For usage factors, only the checks active in the current limit state are listed; every other
    // kind lists all its components.
    for (const auto& [component, label] : resultComponentLabels(kind))
        if (kind != BvResultUsageFactor || BvCulvertVerification::isCheckActive(component, sls))
            m_component->addItem(label, component);
    updating = wasUpdating;
}

void BvDataPaneResults::fillStepCombo()
{
    const bool wasUpdating = updating;
    updating = true;
    m_step->clear();
    const BvMesh* model = activeModel();
    // With no active document or no mesh, n is 0 and the combo stays empty.
    const int n = model ? static_cast<int>(model->history.size()) : 0;
    for (int i = 0; i < n; ++i)
    {
        const BvHistoryRecord& record = model->history[static_cast<size_t>(i)];
        // Stages count from 0 and only the first two get a note; the label shows the stage
        // 1-based. For example, stage 0, step 3, λ 0.5 reads "Stage 1 / Step 3  (λ=0.500)  (laying
        // plane)".
        const QString suffix = record.stage == 0   ? tr("  (laying plane)")
                               : record.stage == 1 ? tr("  (culverts)")
                                                   : QString();
        m_step->addItem(tr("Stage %1 / Step %2  (λ=%3)%4")
                            .arg(record.stage + 1)
                            .arg(record.step)
                            .arg(QString::number(record.lambda, 'f', 3), suffix),
                        i);
    }
    const int selected = m_data.selectedStep();
    // A stored step outside 0 to n - 1 selects the last record. With no records, n - 1 is -1, so
    // nothing is selected.
    m_step->setCurrentIndex(selected >= 0 && selected < n ? selected : n - 1);
    // Restored before the completion check, which writes only the note label and no combo.
    updating = wasUpdating;

    // Every step of an unfinished analysis, and every usage factor drawn from it, is read with this.
    const BvAnalysisCompletion completion =
        model ? BvAnalysisCompletion::of(*model, m_data) : BvAnalysisCompletion();
    m_incomplete->setText(
        completion.complete ? QString() : tr("Analysis incomplete: %1").arg(completion.completedUpTo()));
    m_incomplete->setVisible(!completion.complete);
}

void BvDataPaneResults::selectByData(QComboBox* combo, int value)
{
    // A value that is not found in the combo selects the first item.
    const int index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

void BvDataPaneResults::onResultChanged(int idx)
{
    // idx is -1 while a combo is cleared; that case and the page's own writes store nothing.
    if (updating || idx < 0)
        return;
    m_data.setResultKind(m_result->itemData(idx).toInt());
    // The new kind offers other components, so the list is rebuilt and its first entry is made
    // current and stored. With no components, the previously stored component is left as it was.
    fillComponentCombo();
    if (m_component->count() == 0)
        return;
    // The flag keeps onComponentChanged from storing the same component a second time ahead of the
    // explicit store below.
    updating = true;
    m_component->setCurrentIndex(0);
    updating = false;
    m_data.setResultComponent(m_component->itemData(0).toInt());
}

void BvDataPaneResults::onComponentChanged(int idx)
{
    if (updating || idx < 0)
        return;
    m_data.setResultComponent(m_component->itemData(idx).toInt());
}

void BvDataPaneResults::onDefoSourceChanged(int idx)
{
    if (updating || idx < 0)
        return;
    m_data.setDefoSource(m_defoSource->itemData(idx).toInt());
}

void BvDataPaneResults::onStepChanged(int idx)
{
    if (updating || idx < 0)
        return;
    // The combo index equals the history index, because fillStepCombo adds one item per record, in
    // order.
    m_data.setSelectedStep(idx);
}

bool BvDataPaneResults::applyScale(double value, void (BvDocumentData::*setter)(double))
{
    // Refuses a commit while the page is writing its own widgets, and refuses any value outside 0
    // to 1e9. For example, -1 returns false and never reaches the setter from here.
    if (updating || value < 0.0 || value > maxScale)
        return false;
    (m_data.*setter)(value);
    return true;
}

void BvDataPaneResults::onFlipBendingToggled()
{
    if (updating)
        return;
    m_data.setFlipBending(m_flipBending->isChecked());
}

void BvDataPaneResults::onDomainVisibilityToggled()
{
    if (updating)
        return;
    // Any one toggle stores all five flags, so a single slot serves every box; the unchanged flags
    // are written with their current values.
    m_data.setShowCulverts(m_showCulverts->isChecked());
    m_data.setShowInterfaces(m_showInterfaces->isChecked());
    m_data.setShowConcreteCorners(m_showConcreteCorners->isChecked());
    m_data.setShowSoil(m_showSoil->isChecked());
    m_data.setShowTopLayers(m_showTopLayers->isChecked());
}

void BvDataPaneResults::onVerificationGammaEdited(Gamma gamma)
{
    if (updating)
        return;
    // Only the moved box is read, so a factor stored with more decimals than another box displays
    // is not overwritten by that box's rounded value.
    const double value = m_gamma[gamma]->value();
    switch (gamma)
    {
    case GammaM0:
        m_data.setGammaM0(value);
        break;
    case GammaM1:
        m_data.setGammaM1(value);
        break;
    case GammaM2:
        m_data.setGammaM2(value);
        break;
    case GammaMsoil:
        m_data.setGammaMsoil(value);
        break;
    // The connections loop only over indices below GammaCount, so this case is never reached from
    // them.
    case GammaCount:
        break;
    }
}

// The generator asks for everything else itself and reports its own refusals and failures.
void BvDataPaneResults::onGenerateReport()
{
    BvReportGenerator::generate(this);
}
