#include "BvDataPaneLoads.h"

#include "BvApplicationManager.h"
#include "BvDocumentData.h"
#include "BvDoubleLineEditDelegate.h"
#include "BvLoadShapes.h"
#include "BvNumericEdit.h"
#include "BvProductBuildCache.h"
#include "BvProductPlacementSource.h"
#include "BvQGenericDistributedLoadProfileModel.h"
#include "BvQGenericLineLoadModel.h"
#include "BvTDLabel.h"
#include "BvTrafficLoadScheme.h"
#include "BvWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
constexpr int factorDigits = 6;

// A load-factor edit: C-locale numbers of 0 or more, shown with 6 significant digits.
QLineEdit* createFactorLineEdit(QWidget* parent, double value)
{
    auto* edit = new QLineEdit(parent);
    auto* validator = new QDoubleValidator(edit);
    validator->setLocale(QLocale::c());
    validator->setBottom(0.0);
    edit->setValidator(validator);
    BvNumericEdit::show(edit, value, factorDigits);
    return edit;
}

// The number the user typed into edit. Only text changed since it was last shown counts: Qt finishes
// an edit at every focus loss, and storing the shown 6 digits would round a value read from a file.
// Changed text that is no finite number or that accept refuses shows stored again; false then.
bool takeEditedNumber(QLineEdit* edit, double stored, double& value, bool (*accept)(double))
{
    if (!edit->isModified())
        return false;
    if (BvNumericEdit::takeUserValue(edit, value) && accept(value))
        return true;
    BvNumericEdit::show(edit, stored, factorDigits);
    return false;
}

bool isFactor(double value)
{
    return value >= 0.0;
}

bool isAnyNumber(double)
{
    return true;
}

bool isLength(double value)
{
    return value > 0.0;
}

// A panel of a load table: the table over the model with the numeric delegate on its columns, and
// a row of three buttons below it.
QWidget* makeTablePanel(QWidget* parent, QAbstractItemModel* model, BvDoubleLineEditDelegate* delegate,
                        QTableView*& table, const std::array<QPushButton**, 3>& buttons,
                        const std::array<QString, 3>& texts)
{
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    table = new QTableView(panel);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setDefaultSectionSize(100);
    table->verticalHeader()->setVisible(true);
    table->setMinimumHeight(160);
    for (int column = 0; column < model->columnCount(); ++column)
        table->setItemDelegateForColumn(column, delegate);
    layout->addWidget(table);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        *buttons[i] = new QPushButton(texts[i], panel);
        row->addWidget(*buttons[i]);
    }
    row->addStretch(1);
    layout->addLayout(row);
    return panel;
}

// x of a new load: kept within the ground surface [0, width] (width is +infinity without one).
double clampToSkyline(double x)
{
    const double width = currentSkylineWidth();
    if (x > width)
        x = width;
    return std::max(x, 0.0);
}

bool askRemoveAll(QWidget* parent, const QString& title, const QString& text)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

QString hintText(const QString& hint)
{
    return QStringLiteral("<span style=\" color:#6481A5;\">%1</span>").arg(hint);
}

QLabel* makeHintLabel(const QString& hint, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(hintText(hint));
    return label;
}

// A lane or UDL factor: 0 to 2 in steps of 0.05, stored once per finished edit or arrow step.
QDoubleSpinBox* makeFactorSpinBox(QWidget* parent)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setLocale(QLocale::c());
    spin->setDecimals(2);
    spin->setSingleStep(0.05);
    spin->setRange(0.0, 2.0);
    spin->setKeyboardTracking(false);
    return spin;
}

// A row widget: the editor, an optional hint label and a stretch.
QWidget* makeEditorRow(QWidget* parent, QWidget* editor, QLabel* hint)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    editor->setParent(row);
    layout->addWidget(editor);
    if (hint)
    {
        hint->setParent(row);
        layout->addWidget(hint);
    }
    layout->addStretch(1);
    return row;
}

QLineEdit* makeLengthEdit(QWidget* parent, bool positive)
{
    auto* edit = new QLineEdit(parent);
    auto* validator = new QDoubleValidator(edit);
    validator->setLocale(QLocale::c());
    if (positive)
        validator->setBottom(0.0);
    edit->setValidator(validator);
    return edit;
}

void selectData(QComboBox* combo, const QVariant& data)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(std::max(0, combo->findData(data)));
}

void setSpinValue(QDoubleSpinBox* spin, double value)
{
    const QSignalBlocker blocker(spin);
    spin->setValue(value);
}
} // namespace

BvDataPaneLoads::BvDataPaneLoads(QWidget* parent)
    : QWidget(parent), m_data(BvApplicationManager::instance().documentData())
{
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pageLayout->addWidget(scroll);

    auto* content = new BvWidget(scroll);
    content->setProperty("styletype", "BvStyle");
    auto* grid = new QGridLayout(content);

    grid->addWidget(new BvTDLabel(tr("Self-weight"),
                                  tr("Gravity body load ρ·g along -Y (g = 9.80665 m/s²), lumped at element "
                                     "nodes and ramped per activation stage.")),
                    0, 0, 1, 2);
    m_selfWeightCheck = new QCheckBox(tr("Include self-weight on every element"), content);
    m_selfWeightCheck->setObjectName("selfWeightCheckBox");
    grid->addWidget(m_selfWeightCheck, 1, 0, 1, 2);

    auto* gammaSwRow = new QWidget(content);
    auto* gammaSwLayout = new QHBoxLayout(gammaSwRow);
    gammaSwLayout->setContentsMargins(0, 0, 0, 0);
    gammaSwLayout->addWidget(new QLabel(tr("Self-weight load factor γ"), gammaSwRow));
    m_gammaSwEdit = createFactorLineEdit(gammaSwRow, m_data.gammaSelfWeight());
    m_gammaSwEdit->setObjectName("gammaSelfWeightEdit");
    gammaSwLayout->addWidget(m_gammaSwEdit);
    gammaSwLayout->addStretch(1);
    grid->addWidget(gammaSwRow, 2, 0, 1, 2);

    auto* line = new QFrame(content);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 3, 0, 1, 2);

    grid->addWidget(
        new BvTDLabel(tr("Traffic Loads"),
                      tr("Choose a load scheme to generate transit (traffic) loads. \"Generic\" lets "
                         "you edit the distributed and line loads below directly; the other presets "
                         "auto-generate them from a few transit parameters and the load tables "
                         "become read-only.")),
        4, 0, 1, 2);
    grid->addWidget(buildSchemeRow(content), 5, 0, 1, 2);
    grid->addWidget(buildRailwayGroup(content), 6, 0, 1, 2);
    grid->addWidget(buildRoadGroup(content), 7, 0, 1, 2);

    auto* genericRow = new QWidget(content);
    auto* genericLayout = new QHBoxLayout(genericRow);
    genericLayout->setContentsMargins(0, 0, 0, 0);
    genericLayout->addWidget(new QLabel(tr("Generic loads (distributed + line) load factor γ"), genericRow));
    m_gammaGenericEdit = createFactorLineEdit(genericRow, m_data.gammaGeneric());
    m_gammaGenericEdit->setObjectName("gammaGenericEdit");
    genericLayout->addWidget(m_gammaGenericEdit);
    genericLayout->addStretch(1);
    grid->addWidget(genericRow, 8, 0, 1, 2);

    grid->addWidget(new BvTDLabel(tr("Distributed load"),
                                  tr("Piecewise-linear pressure σ(x) [Pa] on the top free edges of the soil. "
                                     "σ > 0 = downward (-Y). x measured from the leftmost edge of the model. "
                                     "Compact support outside the profile range.")),
                    9, 0);
    grid->addWidget(
        new BvTDLabel(tr("Line loads (wheels)"),
                      tr("Wheel-style concentrated loads on the top free edges of the soil: each "
                         "entry is a position x, a line-load P [N/m] and a spreading width w [m]. "
                         "FEM applies σ = P/w over [x - w/2, x + w/2].")),
        9, 1);
    grid->addWidget(buildProfilePanel(content), 10, 0);
    grid->addWidget(buildWheelPanel(content), 10, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(11, 1);
    scroll->setWidget(content);

    // Edits the user left with text the validator refuses show the stored value again on focus loss;
    // finished edits are handled by the page's slots.
    new BvNumericEdit(
        m_gammaSwEdit, [this] { return m_data.gammaSelfWeight(); }, {}, factorDigits);
    new BvNumericEdit(
        m_gammaGenericEdit, [this] { return m_data.gammaGeneric(); }, {}, factorDigits);
    new BvNumericEdit(
        m_railwayX0Edit, [this] { return m_data.railwaySWParams().x0; }, {}, factorDigits);
    new BvNumericEdit(
        m_slipperEdit, [this] { return m_data.railwaySWParams().slipper_length; }, {}, factorDigits);
    new BvNumericEdit(
        m_roadX0Edit, [this] { return m_data.roadLoadParams().x0; }, {}, factorDigits);

    setModelDataToUi();
    connectSignals();
}

BvDataPaneLoads::~BvDataPaneLoads() = default;

QWidget* BvDataPaneLoads::buildProfilePanel(QWidget* parent)
{
    auto* model = new BvQGenericDistributedLoadProfileModel(&m_data, this);
    QWidget* panel = makeTablePanel(parent, model, new BvDoubleLineEditDelegate(this), m_profileTable,
                                    {&m_addPointButton, &m_removePointButton, &m_clearPointsButton},
                                    {tr("Add point"), tr("Remove point"), tr("Remove all")});
    m_profileTable->setObjectName("profileTable");
    m_addPointButton->setObjectName("addPointButton");
    m_removePointButton->setObjectName("removePointButton");
    m_clearPointsButton->setObjectName("clearPointsButton");
    return panel;
}

QWidget* BvDataPaneLoads::buildWheelPanel(QWidget* parent)
{
    auto* model = new BvQGenericLineLoadModel(&m_data, this);
    QWidget* panel = makeTablePanel(parent, model, new BvDoubleLineEditDelegate(this), m_wheelTable,
                                    {&m_addWheelButton, &m_removeWheelButton, &m_clearWheelsButton},
                                    {tr("Add wheel"), tr("Remove wheel"), tr("Remove all")});
    m_wheelTable->setObjectName("wheelTable");
    m_addWheelButton->setObjectName("addWheelButton");
    m_removeWheelButton->setObjectName("removeWheelButton");
    m_clearWheelsButton->setObjectName("clearWheelsButton");
    return panel;
}

void BvDataPaneLoads::connectSignals()
{
    connect(m_selfWeightCheck, &QCheckBox::toggled, this, &BvDataPaneLoads::onCheckBoxToggled);
    connect(&m_data, &BvDocumentData::selfWeightChanged, this, &BvDataPaneLoads::onSelfWeightChanged);
    connect(m_gammaSwEdit, &QLineEdit::editingFinished, this, &BvDataPaneLoads::onGammaSwEdited);
    connect(m_gammaGenericEdit, &QLineEdit::editingFinished, this, &BvDataPaneLoads::onGammaGenericEdited);
    connect(&m_data, &BvDocumentData::gammaSelfWeightChanged, this, &BvDataPaneLoads::onGammaSwChanged);
    connect(&m_data, &BvDocumentData::gammaGenericChanged, this, &BvDataPaneLoads::onGammaGenericChanged);

    const auto comboIndex = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto doubleValue = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    connect(m_schemeCombo, comboIndex, this, &BvDataPaneLoads::onSchemeComboChanged);
    connect(&m_data, &BvDocumentData::trafficSchemeChanged, this, &BvDataPaneLoads::onTrafficSchemeChanged);
    connect(m_alphaCombo, comboIndex, this, &BvDataPaneLoads::onSWParamWidgetChanged);
    connect(m_phiTypeCombo, comboIndex, this, &BvDataPaneLoads::onSWParamWidgetChanged);
    connect(m_phiSpin, doubleValue, this, &BvDataPaneLoads::onSWParamWidgetChanged);
    connect(m_railwayX0Edit, &QLineEdit::editingFinished, this, &BvDataPaneLoads::onSWParamWidgetChanged);
    connect(m_slipperEdit, &QLineEdit::editingFinished, this, &BvDataPaneLoads::onSWParamWidgetChanged);
    connect(&m_data, &BvDocumentData::railwaySWParamsChanged, this,
            &BvDataPaneLoads::onRailwaySWParamsChanged);

    connect(m_lanesSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &BvDataPaneLoads::onRoadParamWidgetChanged);
    for (QDoubleSpinBox* spin : m_laneSpins)
        connect(spin, doubleValue, this, &BvDataPaneLoads::onRoadParamWidgetChanged);
    connect(m_udlSpin, doubleValue, this, &BvDataPaneLoads::onRoadParamWidgetChanged);
    connect(m_roadX0Edit, &QLineEdit::editingFinished, this, &BvDataPaneLoads::onRoadParamWidgetChanged);
    connect(m_detailsButton, &QPushButton::clicked, this, &BvDataPaneLoads::onRoadDetailsClicked);
    connect(m_renderModeCombo, comboIndex, this, &BvDataPaneLoads::onRenderModeComboChanged);
    connect(&m_data, &BvDocumentData::roadLoadParamsChanged, this, &BvDataPaneLoads::onRoadLoadParamsChanged);

    connect(m_addPointButton, &QPushButton::clicked, this, &BvDataPaneLoads::onAddDistributedPointClicked);
    connect(m_removePointButton, &QPushButton::clicked, this,
            &BvDataPaneLoads::onRemoveDistributedPointClicked);
    connect(m_clearPointsButton, &QPushButton::clicked, this,
            &BvDataPaneLoads::onClearDistributedPointsClicked);
    connect(m_addWheelButton, &QPushButton::clicked, this, &BvDataPaneLoads::onAddWheelClicked);
    connect(m_removeWheelButton, &QPushButton::clicked, this, &BvDataPaneLoads::onRemoveWheelClicked);
    connect(m_clearWheelsButton, &QPushButton::clicked, this, &BvDataPaneLoads::onClearWheelsClicked);
}

void BvDataPaneLoads::setModelDataToUi()
{
    {
        const QSignalBlocker blocker(m_selfWeightCheck);
        m_selfWeightCheck->setChecked(m_data.selfWeight());
    }
    BvNumericEdit::show(m_gammaSwEdit, m_data.gammaSelfWeight(), factorDigits);
    BvNumericEdit::show(m_gammaGenericEdit, m_data.gammaGeneric(), factorDigits);
    {
        const QSignalBlocker blocker(m_schemeCombo);
        m_schemeCombo->setCurrentIndex(std::max(0, m_schemeCombo->findData(m_data.trafficScheme())));
    }
    setRailwaySWParamsToUi();
    setRoadLoadParamsToUi();
    updateTrafficSchemeUi();
}

void BvDataPaneLoads::onCheckBoxToggled(bool checked)
{
    m_data.setSelfWeight(checked);
}

void BvDataPaneLoads::onSelfWeightChanged(bool value)
{
    const QSignalBlocker blocker(m_selfWeightCheck);
    m_selfWeightCheck->setChecked(value);
}

void BvDataPaneLoads::onGammaSwEdited()
{
    double value = 0.0;
    if (takeEditedNumber(m_gammaSwEdit, m_data.gammaSelfWeight(), value, isFactor))
        m_data.setGammaSelfWeight(value);
}

void BvDataPaneLoads::onGammaGenericEdited()
{
    double value = 0.0;
    if (takeEditedNumber(m_gammaGenericEdit, m_data.gammaGeneric(), value, isFactor))
        m_data.setGammaGeneric(value);
}

void BvDataPaneLoads::onGammaSwChanged(double value)
{
    BvNumericEdit::show(m_gammaSwEdit, value, factorDigits);
}

void BvDataPaneLoads::onGammaGenericChanged(double value)
{
    BvNumericEdit::show(m_gammaGenericEdit, value, factorDigits);
}

void BvDataPaneLoads::onRenderModeComboChanged(int index)
{
    if (index >= 0)
        m_data.setTrafficLoadRenderMode(m_renderModeCombo->itemData(index).toInt());
}

void BvDataPaneLoads::onAddDistributedPointClicked()
{
    BvDistributedProfilePoint point;
    const std::size_t n = m_data.distributedProfilePointCount();
    if (n >= 1)
    {
        const BvDistributedProfilePoint& last = m_data.distributedLoad().points[n - 1];
        point.x = last.x + 1.0;
        point.sigma = last.sigma;
    }
    point.x = clampToSkyline(point.x);
    m_data.addDistributedProfilePoint(point);
}

void BvDataPaneLoads::onRemoveDistributedPointClicked()
{
    const QItemSelectionModel* selection = m_profileTable->selectionModel();
    if (selection && selection->currentIndex().isValid())
        m_data.removeDistributedProfilePoint(static_cast<std::size_t>(selection->currentIndex().row()));
}

void BvDataPaneLoads::onClearDistributedPointsClicked()
{
    const std::size_t n = m_data.distributedProfilePointCount();
    if (n == 0)
        return;
    if (askRemoveAll(this, tr("Remove all distributed-load points"),
                     tr("Remove all %1 distributed-load point(s)? This cannot be undone.").arg(n)))
        m_data.setDistributedProfilePoints({});
}

void BvDataPaneLoads::onAddWheelClicked()
{
    BvLineLoadPoint wheel;
    wheel.x = clampToSkyline(0.0);
    wheel.P = 0.0;
    wheel.width = 0.4;
    m_data.addLineLoadPoint(wheel);
}

void BvDataPaneLoads::onRemoveWheelClicked()
{
    const QItemSelectionModel* selection = m_wheelTable->selectionModel();
    if (selection && selection->currentIndex().isValid())
        m_data.removeLineLoadPoint(static_cast<std::size_t>(selection->currentIndex().row()));
}

void BvDataPaneLoads::onClearWheelsClicked()
{
    const std::size_t n = m_data.lineLoadPointCount();
    if (n == 0)
        return;
    if (askRemoveAll(this, tr("Remove all wheel loads"),
                     tr("Remove all %1 wheel load(s)? This cannot be undone.").arg(n)))
        m_data.setLineLoadPoints({});
}

QWidget* BvDataPaneLoads::buildSchemeRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Load scheme"), row));
    m_schemeCombo = new QComboBox(row);
    m_schemeCombo->setObjectName("schemeCombo");
    const std::pair<const char*, int> schemes[] = {
        {QT_TR_NOOP("Generic"), BvTrafficLoadScheme::Generic},
        {QT_TR_NOOP("Railway SW/0"), BvTrafficLoadScheme::RailwaySW0},
        {QT_TR_NOOP("Railway SW/2"), BvTrafficLoadScheme::RailwaySW2},
        {QT_TR_NOOP("Railway LM71"), BvTrafficLoadScheme::RailwayLM71},
        {QT_TR_NOOP("LM1"), BvTrafficLoadScheme::LM1},
        {QT_TR_NOOP("LM2"), BvTrafficLoadScheme::LM2}};
    for (const auto& [text, scheme] : schemes)
        m_schemeCombo->addItem(tr(text), scheme);
    layout->addWidget(m_schemeCombo);
    layout->addStretch(1);
    return row;
}

QWidget* BvDataPaneLoads::buildRailwayGroup(QWidget* parent)
{
    m_railwayGroup = new QWidget(parent);
    m_railwayGroup->setObjectName("railwayGroup");
    auto* grid = new QGridLayout(m_railwayGroup);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);

    grid->addWidget(new QLabel(tr("Adjustment coefficient α"), m_railwayGroup), 0, 0);
    m_alphaCombo = new QComboBox(m_railwayGroup);
    m_alphaCombo->setObjectName("alphaCombo");
    for (double alpha : BvTrafficLoadScheme::railwayAlphaValues())
        m_alphaCombo->addItem(QLocale::c().toString(alpha, 'f', 2), alpha);
    grid->addWidget(m_alphaCombo, 0, 1);

    grid->addWidget(new QLabel(tr("Dynamic factor Φ"), m_railwayGroup), 1, 0);
    auto* phiRow = new QWidget(m_railwayGroup);
    auto* phiLayout = new QHBoxLayout(phiRow);
    phiLayout->setContentsMargins(0, 0, 0, 0);
    m_phiTypeCombo = new QComboBox(phiRow);
    m_phiTypeCombo->setObjectName("phiTypeCombo");
    m_phiTypeCombo->addItem(tr("Φ₂"), 0);
    m_phiTypeCombo->addItem(tr("Φ₃"), 1);
    phiLayout->addWidget(m_phiTypeCombo);
    m_phiSpin = new QDoubleSpinBox(phiRow);
    m_phiSpin->setObjectName("phiSpinBox");
    m_phiSpin->setLocale(QLocale::c());
    m_phiSpin->setDecimals(3);
    m_phiSpin->setSingleStep(0.01);
    m_phiSpin->setKeyboardTracking(false);
    phiLayout->addWidget(m_phiSpin);
    m_phiRangeHint = new QLabel(phiRow);
    m_phiRangeHint->setObjectName("phiRangeHint");
    m_phiRangeHint->setTextFormat(Qt::RichText);
    phiLayout->addWidget(m_phiRangeHint);
    phiLayout->addStretch(1);
    grid->addWidget(phiRow, 1, 1);

    m_railwayX0Label = new QLabel(m_railwayGroup);
    m_railwayX0Label->setObjectName("railwayX0Label");
    grid->addWidget(m_railwayX0Label, 2, 0);
    m_railwayX0Edit = makeLengthEdit(m_railwayGroup, false);
    m_railwayX0Edit->setObjectName("railwayX0Edit");
    grid->addWidget(m_railwayX0Edit, 2, 1);

    grid->addWidget(new QLabel(tr("Slipper length [m]"), m_railwayGroup), 3, 0);
    m_slipperEdit = makeLengthEdit(m_railwayGroup, true);
    m_slipperEdit->setObjectName("slipperEdit");
    grid->addWidget(m_slipperEdit, 3, 1);
    return m_railwayGroup;
}

QWidget* BvDataPaneLoads::buildRoadGroup(QWidget* parent)
{
    m_roadGroup = new QWidget(parent);
    m_roadGroup->setObjectName("roadGroup");
    auto* grid = new QGridLayout(m_roadGroup);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);

    m_lanesLabel = new QLabel(tr("Number of lanes"), m_roadGroup);
    grid->addWidget(m_lanesLabel, 0, 0);
    m_lanesSpin = new QSpinBox(m_roadGroup);
    m_lanesSpin->setObjectName("lanesSpinBox");
    m_lanesSpin->setRange(1, 3);
    grid->addWidget(m_lanesSpin, 0, 1);

    const QString laneHints[] = {tr("factor for lane 1 tandem · Q1k = 300 kN/axle"),
                                 tr("factor for lane 2 tandem · Q2k = 200 kN/axle"),
                                 tr("factor for lane 3 tandem · Q3k = 100 kN/axle")};
    for (int i = 0; i < 3; ++i)
    {
        m_laneLabels[i] = new QLabel(m_roadGroup);
        m_laneLabels[i]->setObjectName(QStringLiteral("laneLabel%1").arg(i + 1));
        grid->addWidget(m_laneLabels[i], i + 1, 0);
        m_laneSpins[i] = makeFactorSpinBox(m_roadGroup);
        m_laneSpins[i]->setObjectName(QStringLiteral("laneSpinBox%1").arg(i + 1));
        m_laneHints[i] = makeHintLabel(laneHints[i], m_roadGroup);
        m_laneHints[i]->setObjectName(QStringLiteral("laneHint%1").arg(i + 1));
        m_laneRows[i] = makeEditorRow(m_roadGroup, m_laneSpins[i], m_laneHints[i]);
        grid->addWidget(m_laneRows[i], i + 1, 1);
    }

    m_udlLabel = new QLabel(tr("αq1"), m_roadGroup);
    grid->addWidget(m_udlLabel, 4, 0);
    m_udlSpin = makeFactorSpinBox(m_roadGroup);
    m_udlSpin->setObjectName("udlSpinBox");
    m_udlRow = makeEditorRow(m_roadGroup, m_udlSpin,
                             makeHintLabel(tr("factor for UDL · q1k = 9 kN/m²"), m_roadGroup));
    grid->addWidget(m_udlRow, 4, 1);

    grid->addWidget(new QLabel(tr("First axle x₀ [m]"), m_roadGroup), 5, 0);
    m_roadX0Edit = makeLengthEdit(m_roadGroup, false);
    m_roadX0Edit->setObjectName("roadX0Edit");
    grid->addWidget(m_roadX0Edit, 5, 1);

    m_detailsButton = new QPushButton(tr("Calculation details…"), m_roadGroup);
    m_detailsButton->setObjectName("detailsButton");
    grid->addWidget(m_detailsButton, 6, 1);

    grid->addWidget(new QLabel(tr("Render loads as"), m_roadGroup), 7, 0);
    m_renderModeCombo = new QComboBox(m_roadGroup);
    m_renderModeCombo->setObjectName("renderModeCombo");
    m_renderModeCombo->addItem(tr("Equivalent line load"), 0);
    m_renderModeCombo->addItem(tr("Source tandem loads"), 1);
    grid->addWidget(m_renderModeCombo, 7, 1);
    return m_roadGroup;
}

double BvDataPaneLoads::roadStartX(const BvProductPlacementSource* placement, double skylineWidth)
{
    double offset = 0.0;
    if (!placement || placement->builderCount() == 0 || !placement->builderOffsetX(0, offset))
        return 0.0;
    double x0 = std::max(0.0, offset - placement->firstSkylineX());
    if (skylineWidth > 0.0)
        x0 = std::min(x0, skylineWidth);
    return x0;
}

void BvDataPaneLoads::updateLoads()
{
    if (const boost::shared_ptr<BvProductBuildCache> cache =
            BvApplicationManager::instance().productBuildCache())
        cache->updateLoads();
}

void BvDataPaneLoads::updateTrafficSchemeUi()
{
    const int scheme = m_data.trafficScheme();
    const bool generated = BvTrafficLoadScheme::isGenerated(scheme);
    const QAbstractItemView::EditTriggers triggers =
        generated ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers;
    m_profileTable->setEditTriggers(triggers);
    m_wheelTable->setEditTriggers(triggers);
    for (QPushButton* button : {m_addPointButton, m_removePointButton, m_clearPointsButton, m_addWheelButton,
                                m_removeWheelButton, m_clearWheelsButton})
        button->setVisible(!generated);

    m_railwayGroup->setVisible(scheme == BvTrafficLoadScheme::RailwaySW0 ||
                               scheme == BvTrafficLoadScheme::RailwaySW2 ||
                               scheme == BvTrafficLoadScheme::RailwayLM71);
    m_railwayX0Label->setText(scheme == BvTrafficLoadScheme::RailwayLM71 ? tr("Wheel-zone start x₀ [m]")
                                                                         : tr("First block start x₀ [m]"));

    const bool road = scheme == BvTrafficLoadScheme::LM1 || scheme == BvTrafficLoadScheme::LM2;
    m_roadGroup->setVisible(road);
    if (!road)
        return;
    const bool lm1 = scheme == BvTrafficLoadScheme::LM1;
    m_lanesLabel->setVisible(lm1);
    m_lanesSpin->setVisible(lm1);
    const int lanes = m_data.roadLoadParams().n_lanes;
    for (int i = 0; i < 3; ++i)
    {
        const bool shown = lm1 ? i < lanes : i == 0;
        m_laneLabels[i]->setVisible(shown);
        m_laneLabels[i]->setText(lm1 ? tr("αQ%1").arg(i + 1) : tr("βQ"));
        m_laneRows[i]->setVisible(shown);
        m_laneHints[i]->setVisible(lm1 && shown);
    }
    m_udlLabel->setVisible(lm1);
    m_udlRow->setVisible(lm1);
}

void BvDataPaneLoads::setRailwaySWParamsToUi()
{
    const BvRailwaySWParams& params = m_data.railwaySWParams();
    selectData(m_alphaCombo, params.alpha);
    selectData(m_phiTypeCombo, params.phi_type);
    const std::pair<double, double> range = BvTrafficLoadScheme::phiRange(params.phi_type);
    {
        const QSignalBlocker blocker(m_phiSpin);
        m_phiSpin->setRange(range.first, range.second);
        m_phiSpin->setValue(params.phi);
    }
    m_phiRangeHint->setText(hintText(tr("allowed: %1 &le; %2 &le; %3")
                                         .arg(QLocale::c().toString(range.first, 'f', 2),
                                              m_phiTypeCombo->currentText().toHtmlEscaped(),
                                              QLocale::c().toString(range.second, 'f', 2))));
    BvNumericEdit::show(m_railwayX0Edit, params.x0, factorDigits);
    BvNumericEdit::show(m_slipperEdit, params.slipper_length, factorDigits);
}

void BvDataPaneLoads::setRoadLoadParamsToUi()
{
    const BvRoadLoadParams& params = m_data.roadLoadParams();
    {
        const QSignalBlocker blocker(m_lanesSpin);
        m_lanesSpin->setValue(params.n_lanes);
    }
    for (int i = 0; i < 3; ++i)
        setSpinValue(m_laneSpins[i], params.alphaQ[i]);
    setSpinValue(m_udlSpin, params.alphaq);
    BvNumericEdit::show(m_roadX0Edit, params.x0, factorDigits);
    const int mode = m_renderModeCombo->findData(m_data.trafficLoadRenderMode());
    if (mode >= 0)
    {
        const QSignalBlocker blocker(m_renderModeCombo);
        m_renderModeCombo->setCurrentIndex(mode);
    }
}

void BvDataPaneLoads::onSchemeComboChanged(int index)
{
    if (index < 0)
        return;
    const int scheme = m_schemeCombo->itemData(index).toInt();
    if (scheme == BvTrafficLoadScheme::LM1 || scheme == BvTrafficLoadScheme::LM2)
    {
        BvRoadLoadParams params = m_data.roadLoadParams();
        params.x0 =
            roadStartX(BvApplicationManager::instance().productBuildCache().get(), currentSkylineWidth());
        m_data.setRoadLoadParams(params);
    }
    m_data.setTrafficScheme(scheme);
}

void BvDataPaneLoads::onTrafficSchemeChanged(int value)
{
    selectData(m_schemeCombo, value);
    updateTrafficSchemeUi();
    updateLoads();
}

// Only the field of the widget that changed is replaced: a stored value that a widget cannot show
// (an alpha outside the list, a phi with more decimals) must survive edits of the other widgets.
void BvDataPaneLoads::onSWParamWidgetChanged()
{
    const QObject* from = sender();
    BvRailwaySWParams params = m_data.railwaySWParams();
    if (from == m_alphaCombo && m_alphaCombo->currentIndex() >= 0)
        params.alpha = m_alphaCombo->currentData().toDouble();
    else if (from == m_phiTypeCombo && m_phiTypeCombo->currentIndex() >= 0)
    {
        params.phi_type = m_phiTypeCombo->currentData().toInt();
        const std::pair<double, double> range = BvTrafficLoadScheme::phiRange(params.phi_type);
        params.phi = std::min(range.second, std::max(range.first, params.phi));
    }
    else if (from == m_phiSpin)
    {
        const std::pair<double, double> range = BvTrafficLoadScheme::phiRange(params.phi_type);
        params.phi = std::min(range.second, std::max(range.first, m_phiSpin->value()));
    }
    else if (from == m_railwayX0Edit)
    {
        if (!takeEditedNumber(m_railwayX0Edit, params.x0, params.x0, isAnyNumber))
            return;
    }
    else if (from == m_slipperEdit)
    {
        if (!takeEditedNumber(m_slipperEdit, params.slipper_length, params.slipper_length, isLength))
            return;
    }
    else
        return;
    m_data.setRailwaySWParams(params);
}

void BvDataPaneLoads::onRailwaySWParamsChanged()
{
    setRailwaySWParamsToUi();
    updateLoads();
}

// As for the railway parameters, only the changed widget's field is replaced.
void BvDataPaneLoads::onRoadParamWidgetChanged()
{
    const QObject* from = sender();
    BvRoadLoadParams params = m_data.roadLoadParams();
    const auto lane = std::find(m_laneSpins.begin(), m_laneSpins.end(), from);
    if (from == m_lanesSpin)
        params.n_lanes = m_lanesSpin->value();
    else if (lane != m_laneSpins.end())
        params.alphaQ[static_cast<std::size_t>(lane - m_laneSpins.begin())] = (*lane)->value();
    else if (from == m_udlSpin)
        params.alphaq = m_udlSpin->value();
    else if (from == m_roadX0Edit)
    {
        if (!takeEditedNumber(m_roadX0Edit, params.x0, params.x0, isAnyNumber))
            return;
    }
    else
        return;
    m_data.setRoadLoadParams(params);
}

void BvDataPaneLoads::onRoadLoadParamsChanged()
{
    setRoadLoadParamsToUi();
    updateTrafficSchemeUi();
    updateLoads();
}

void BvDataPaneLoads::onRoadDetailsClicked()
{
    const QString text = m_data.trafficLoadDerivationText();
    if (text.isEmpty())
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Equivalent line-load calculation"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* view = new QPlainTextEdit(&dialog);
    view->setReadOnly(true);
    view->setPlainText(text);
    QFont font(QStringLiteral("Consolas"));
    font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    view->setFont(font);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(600, 460);
    dialog.exec();
}
