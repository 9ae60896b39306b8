/*
 * Builds the Loads page into a scrolled grid: the self-weight switch and factor, the traffic
 * section made by the builders in the traffic source, the generic-load factor, and the
 * distributed-profile and wheel tables side by side in a BvPanelPair. Widgets write straight to
 * the document through its setters, and the tables edit it through their models. The document's
 * change signals call slots that rewrite the widgets, either with their signals blocked or through
 * BvNumericEdit::show, so that reflecting a value never writes it back. The constructor builds
 * every widget first, then creates the numeric edit wrappers, then fills the widgets and only then
 * connects the signals.
 */
#include "BvDataPaneLoads.h"

#include "BvApplicationManager.h"
#include "BvDocumentData.h"
#include "BvDoubleLineEditDelegate.h"
#include "BvLoadPlacement.h"
#include "BvLoadShapes.h"
#include "BvNumericEdit.h"
#include "BvPanelPair.h"
#include "BvQGenericDistributedLoadProfileModel.h"
#include "BvQGenericLineLoadModel.h"
#include "BvTDLabel.h"
#include "BvTaskPage.h"

#include <QCheckBox>
#include <QComboBox>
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
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
// A load-factor edit: C-locale numbers of 0 or more, shown with 6 significant digits.
QLineEdit* createFactorLineEdit(QWidget* parent, double value)
{
    // The C locale fixes the decimal point as '.', and the bottom of 0 refuses negative text.
    // While the validator does not accept the text, QLineEdit emits no editingFinished, so the
    // page's slots only ever see acceptable input.
    auto* edit = new QLineEdit(parent);
    auto* validator = new QDoubleValidator(edit);
    validator->setLocale(QLocale::c());
    validator->setBottom(0.0);
    edit->setValidator(validator);
    BvNumericEdit::show(edit, value, BvDataPaneLoads::factorDigits);
    return edit;
}

// The same rule as the validator's bottom, checked again on the parsed value: 0 passes, and NaN
// fails because the comparison is false.
bool isFactor(double value)
{
    return value >= 0.0;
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
    // table is an out parameter; the caller's member pointer is set here.
    table = new QTableView(panel);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any click or key starts editing a cell, without a double click first.
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setDefaultSectionSize(100);
    table->verticalHeader()->setVisible(true);
    table->setMinimumHeight(160);
    // One delegate serves every column. It is parented by the caller, not by the table.
    for (int column = 0; column < model->columnCount(); ++column)
        table->setItemDelegateForColumn(column, delegate);
    layout->addWidget(table);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // buttons and texts pair up by index, and each new button is written through its pointer into
    // the caller's member field.
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        *buttons[i] = new QPushButton(texts[i], panel);
        row->addWidget(*buttons[i]);
    }
    row->addStretch(1);
    layout->addLayout(row);
    return panel;
}

// A label that wraps rather than widen a narrow pane.
QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A load table's title above its panel, in one column.
QWidget* titledPanel(QWidget* parent, QWidget* title, QWidget* panel)
{
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    // The stretch of 1 gives the panel all spare height, while the title keeps its own size.
    layout->addWidget(panel, 1);
    return column;
}

// Asks whether all count points of a list go (text takes the count as %1); never for an empty list.
bool confirmRemoveAll(QWidget* parent, std::size_t count, const QString& title, const QString& text)
{
    // The count is checked first, so an empty list returns false and no dialog opens. No is the
    // default button, so pressing Enter declines.
    return count > 0 &&
           QMessageBox::question(parent, title, text.arg(count), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

// The row of table's current index; false without one.
bool currentRow(const QTableView* table, std::size_t& row)
{
    const QItemSelectionModel* selection = table->selectionModel();
    if (!selection || !selection->currentIndex().isValid())
        return false;
    // This is the current index, which need not be selected. The cast cannot see a negative row
    // because a valid index has row 0 or more.
    row = static_cast<std::size_t>(selection->currentIndex().row());
    return true;
}

} // namespace

BvDataPaneLoads::BvDataPaneLoads(QWidget* parent)
    : QWidget(parent), m_data(BvApplicationManager::instance().documentData())
{
    // The two load panels stack when the pane is narrow, so the page never scrolls sideways.
    QGridLayout* grid = BvTaskPage::makeScrolledGrid(this);
    // content is the widget the grid lays out, and it parents every widget of the page.
    QWidget* content = grid->parentWidget();

    // Rows 0 to 9 each span both columns; row 10 is left empty for stretch.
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
    gammaSwLayout->addWidget(wrappedLabel(tr("Self-weight load factor γ"), gammaSwRow));
    // The edit starts with the document's value; setModelDataToUi shows it again later in the
    // constructor.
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
    // These builders create the traffic widgets, including m_railwayX0Edit, m_slipperEdit and
    // m_roadX0Edit. They must run before the BvNumericEdit wrappers below, which take those
    // pointers.
    grid->addWidget(buildSchemeRow(content), 5, 0, 1, 2);
    grid->addWidget(buildRailwayGroup(content), 6, 0, 1, 2);
    grid->addWidget(buildRoadGroup(content), 7, 0, 1, 2);

    auto* genericRow = new QWidget(content);
    auto* genericLayout = new QHBoxLayout(genericRow);
    genericLayout->setContentsMargins(0, 0, 0, 0);
    genericLayout->addWidget(
        wrappedLabel(tr("Generic loads (distributed + line) load factor γ"), genericRow));
    m_gammaGenericEdit = createFactorLineEdit(genericRow, m_data.gammaGeneric());
    m_gammaGenericEdit->setObjectName("gammaGenericEdit");
    genericLayout->addWidget(m_gammaGenericEdit);
    genericLayout->addStretch(1);
    grid->addWidget(genericRow, 8, 0, 1, 2);

    auto* profileColumn =
        titledPanel(content,
                    new BvTDLabel(tr("Distributed load"),
                                  tr("Piecewise-linear pressure σ(x) [Pa] on the top free edges of the soil. "
                                     "σ > 0 = downward (-Y). x measured from the leftmost edge of the model. "
                                     "Compact support outside the profile range.")),
                    buildProfilePanel(content));
    auto* wheelColumn = titledPanel(
        content,
        new BvTDLabel(tr("Line loads (wheels)"),
                      tr("Wheel-style concentrated loads on the top free edges of the soil: each "
                         "entry is a position x, a line-load P [N/m] and a spreading width w [m]. "
                         "FEM applies σ = P/w over [x - w/2, x + w/2].")),
        buildWheelPanel(content));
    m_loadPanels = new BvPanelPair(profileColumn, wheelColumn, content);
    m_loadPanels->setObjectName("loadPanels");
    grid->addWidget(m_loadPanels, 9, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Empty row 10 takes all extra height, so the real rows stay packed at the top.
    grid->setRowStretch(10, 1);

    // Edits the user left with text the validator refuses show the stored value again on focus loss;
    // finished edits are handled by the page's slots.
    new BvNumericEdit(
        m_gammaSwEdit, [this] { return m_data.gammaSelfWeight(); }, {}, factorDigits);
    // Each lambda reads the document when it is called, not when it is created, so the text
    // restored on focus loss follows later changes.
    new BvNumericEdit(
        m_gammaGenericEdit, [this] { return m_data.gammaGeneric(); }, {}, factorDigits);
    new BvNumericEdit(
        m_railwayX0Edit, [this] { return m_data.railwaySWParams().x0; }, {}, factorDigits);
    new BvNumericEdit(
        m_slipperEdit, [this] { return m_data.railwaySWParams().slipper_length; }, {}, factorDigits);
    new BvNumericEdit(
        m_roadX0Edit, [this] { return m_data.roadLoadParams().x0; }, {}, factorDigits);

    // The fill runs before connectSignals, so setting the initial values cannot trigger any slot
    // that writes to the document.
    setModelDataToUi();
    connectSignals();
}

BvDataPaneLoads::~BvDataPaneLoads()
{
    BvTaskPage::releaseFocus(this);
}

QWidget* BvDataPaneLoads::buildProfilePanel(QWidget* parent)
{
    // The model reads and edits the document through this pointer. Like the delegate, it is
    // parented to the page, not to the panel.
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
    // As the validator requires, these slots fire only for acceptable text, on Enter or on focus
    // loss after a change.
    connect(m_gammaSwEdit, &QLineEdit::editingFinished, this, &BvDataPaneLoads::onGammaSwEdited);
    connect(m_gammaGenericEdit, &QLineEdit::editingFinished, this, &BvDataPaneLoads::onGammaGenericEdited);
    connect(&m_data, &BvDocumentData::gammaSelfWeightChanged, this, &BvDataPaneLoads::onGammaSwChanged);
    connect(&m_data, &BvDocumentData::gammaGenericChanged, this, &BvDataPaneLoads::onGammaGenericChanged);

    // QOverload picks the int and double signal overloads so that these pointer-to-member connects
    // resolve.
    const auto comboIndex = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto doubleValue = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    connect(m_schemeCombo, comboIndex, this, &BvDataPaneLoads::onSchemeComboChanged);
    connect(&m_data, &BvDocumentData::trafficSchemeChanged, this, &BvDataPaneLoads::onTrafficSchemeChanged);
    // The two railway combos, the φ spin and both railway edits all feed one slot.
    connect(m_alphaCombo, comboIndex, this, &BvDataPaneLoads::onSWParamWidgetChanged);
    connect(m_phiTypeCombo, comboIndex, this, &BvDataPaneLoads::onSWParamWidgetChanged);
    connect(m_phiSpin, doubleValue, this, &BvDataPaneLoads::onSWParamWidgetChanged);
    connect(m_railwayX0Edit, &QLineEdit::editingFinished, this, &BvDataPaneLoads::onSWParamWidgetChanged);
    connect(m_slipperEdit, &QLineEdit::editingFinished, this, &BvDataPaneLoads::onSWParamWidgetChanged);
    connect(&m_data, &BvDocumentData::railwaySWParamsChanged, this,
            &BvDataPaneLoads::onRailwaySWParamsChanged);

    connect(m_lanesSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &BvDataPaneLoads::onRoadParamWidgetChanged);
    // Each of the three lane spins gets the same road slot as the lane count, the UDL spin and the
    // road x0 edit.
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
        // The checkbox is blocked so that its toggled signal does not reach onCheckBoxToggled and
        // call setSelfWeight with the value just read.
        const QSignalBlocker blocker(m_selfWeightCheck);
        m_selfWeightCheck->setChecked(m_data.selfWeight());
    }
    BvNumericEdit::show(m_gammaSwEdit, m_data.gammaSelfWeight(), factorDigits);
    BvNumericEdit::show(m_gammaGenericEdit, m_data.gammaGeneric(), factorDigits);
    {
        const QSignalBlocker blocker(m_schemeCombo);
        // findData gives -1 when the stored scheme has no entry in the combo; std::max then shows
        // the first entry. The blocker keeps that choice from being written back to the document.
        m_schemeCombo->setCurrentIndex(std::max(0, m_schemeCombo->findData(m_data.trafficScheme())));
    }
    setRailwaySWParamsToUi();
    setRoadLoadParamsToUi();
    // Runs last, once the scheme combo and both parameter sets hold the document's values.
    updateTrafficSchemeUi();
}

void BvDataPaneLoads::onCheckBoxToggled(bool checked)
{
    m_data.setSelfWeight(checked);
}

void BvDataPaneLoads::onSelfWeightChanged(bool value)
{
    // Blocked so that showing the document's value does not call onCheckBoxToggled and set it
    // again.
    const QSignalBlocker blocker(m_selfWeightCheck);
    m_selfWeightCheck->setChecked(value);
}

void BvDataPaneLoads::onGammaSwEdited()
{
    double value = 0.0;
    // The setter runs only when takeEditedValue returns true. It gets the stored value and
    // isFactor for its check.
    if (BvNumericEdit::takeEditedValue(m_gammaSwEdit, m_data.gammaSelfWeight(), value, isFactor,
                                       factorDigits))
        m_data.setGammaSelfWeight(value);
}

void BvDataPaneLoads::onGammaGenericEdited()
{
    double value = 0.0;
    if (BvNumericEdit::takeEditedValue(m_gammaGenericEdit, m_data.gammaGeneric(), value, isFactor,
                                       factorDigits))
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
    // The index is -1 when the combo has no current item, and that case is skipped.
    if (index >= 0)
        m_data.setTrafficLoadRenderMode(m_renderModeCombo->itemData(index).toInt());
}

void BvDataPaneLoads::onAddDistributedPointClicked()
{
    // With no points yet, the new point keeps its default-constructed x and sigma.
    BvDistributedProfilePoint point;
    const std::size_t n = m_data.distributedProfilePointCount();
    // The new point continues the last one: if the last point is at x = 12 with sigma = 5000, the
    // new one starts at x = 13 with sigma = 5000.
    if (n >= 1)
    {
        const BvDistributedProfilePoint& last = m_data.distributedLoad().points[n - 1];
        point.x = last.x + 1.0;
        point.sigma = last.sigma;
    }
    // Whatever x was chosen, it passes through BvLoadPlacement::profilePoint with the current
    // skyline width before it is stored.
    point.x = BvLoadPlacement::profilePoint(point.x, currentSkylineWidth());
    m_data.addDistributedProfilePoint(point);
}

void BvDataPaneLoads::onRemoveDistributedPointClicked()
{
    std::size_t row = 0;
    // Nothing is removed when the table has no current row.
    if (currentRow(m_profileTable, row))
        m_data.removeDistributedProfilePoint(row);
}

void BvDataPaneLoads::onClearDistributedPointsClicked()
{
    // Clearing sets an empty point list in one call, and only after a Yes to the dialog.
    if (confirmRemoveAll(this, m_data.distributedProfilePointCount(),
                         tr("Remove all distributed-load points"),
                         tr("Remove all %1 distributed-load point(s)? This cannot be undone.")))
        m_data.setDistributedProfilePoints({});
}

void BvDataPaneLoads::onAddWheelClicked()
{
    BvLineLoadPoint wheel;
    // A new wheel carries no load and is 0.4 m wide; the user edits P and width in the table.
    wheel.P = 0.0;
    wheel.width = 0.4;
    // At the left end, with its whole width on the ground.
    wheel.x = BvLoadPlacement::wheelCentre(0.0, wheel.width, currentSkylineWidth());
    m_data.addLineLoadPoint(wheel);
}

void BvDataPaneLoads::onRemoveWheelClicked()
{
    std::size_t row = 0;
    // Nothing is removed when the table has no current row.
    if (currentRow(m_wheelTable, row))
        m_data.removeLineLoadPoint(row);
}

void BvDataPaneLoads::onClearWheelsClicked()
{
    // The dialog only opens when there is at least one wheel, and the list is emptied only on Yes.
    if (confirmRemoveAll(this, m_data.lineLoadPointCount(), tr("Remove all wheel loads"),
                         tr("Remove all %1 wheel load(s)? This cannot be undone.")))
        m_data.setLineLoadPoints({});
}
