/*
 * Builds and drives the traffic section of the Loads page: the scheme combo, a railway parameter
 * group, a road parameter group and a read-only dialog that shows the equivalent line-load
 * derivation. Widget edits go through onSWParamWidgetChanged or onRoadParamWidgetChanged, which
 * copy the stored parameters from m_data, replace only the field of the sending widget and write
 * the struct back. The on…Changed handlers re-read m_data and push its values into the widgets
 * with signals blocked, so the write-back does not loop. They then refresh which rows are visible
 * and ask the product build cache to update its loads. updateTrafficSchemeUi decides what is
 * visible and editable from the stored scheme alone.
 */
#include "BvDataPaneLoads.h"

#include "BvApplicationManager.h"
#include "BvDocumentData.h"
#include "BvFixedPitchFont.h"
#include "BvLoadShapes.h"
#include "BvNumericEdit.h"
#include "BvProductBuildCache.h"
#include "BvProductPlacementSource.h"
#include "BvTrafficLoadScheme.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// The traffic section of the Loads page: the scheme row, the railway and road groups and the
// derivation dialog.

namespace
{
// Wide enough for the derivation's longest line beside the vertical scroll bar, so that no line
// hides behind the right edge; at least 600 pixels and at most the screen's width.
int derivationDialogWidth(const QWidget& page, const QPlainTextEdit& view, const QString& text,
                          const QLayout& layout)
{
    const QFontMetrics metrics(view.font());
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QMargins margins = layout.contentsMargins();
    // The document margin applies on both sides of the text and is rounded up, so a fractional
    // margin never costs the last pixel.
    const int textMargins = 2 * static_cast<int>(std::ceil(view.document()->documentMargin()));
    // The cursor's width and a character of slack keep the last glyph clear of the edge.
    const int needed = widest + metrics.horizontalAdvance(QLatin1Char('M')) + textMargins +
                       2 * view.frameWidth() + view.verticalScrollBar()->sizeHint().width() + margins.left() +
                       margins.right();
    const QScreen* screen = page.screen();
    // With no screen, available equals needed, so the min below leaves needed unchanged.
    const int available = screen ? screen->availableGeometry().width() : needed;
    // The 600 floor wins even over a narrower screen. For example, needed 450 gives 600, and
    // needed 2500 on a screen 1920 wide gives 1920.
    return std::max(600, std::min(needed, available));
}

// Predicate for takeEditedValue that accepts every value; used for x0, where zero and negative
// starts are allowed.
bool isAnyNumber(double)
{
    return true;
}

bool isLength(double value)
{
    return value > 0.0;
}

// The hint is inserted unescaped into HTML, so callers must escape any text that may contain
// markup, as setRailwaySWParamsToUi does with the combo text.
QString hintText(const QString& hint)
{
    return QStringLiteral("<span style=\" color:#6481A5;\">%1</span>").arg(hint);
}

QLabel* makeHintLabel(const QString& hint, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Rich text is forced so the span from hintText is rendered instead of shown as literal tags.
    label->setTextFormat(Qt::RichText);
    label->setText(hintText(hint));
    return label;
}

// A lane or UDL factor: 0 to 2 in steps of 0.05, stored once per finished edit or arrow step.
QDoubleSpinBox* makeFactorSpinBox(QWidget* parent)
{
    auto* spin = new QDoubleSpinBox(parent);
    // The C locale fixes '.' as the decimal separator whatever the system locale is.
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
    // Reparenting moves ownership of the editor into the row, so hiding or deleting the row takes
    // the editor with it.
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

// A parameter group: labels in column 0, editors in column 1, which takes the extra width.
QGridLayout* makeGroupGrid(QWidget* group)
{
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    return grid;
}

// When positive is true, only the validator's bottom is set to 0.0, so zero still passes; a
// strictly positive rule must be checked later, as isLength does.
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
    // Blocking signals keeps a programmatic selection from reaching the widget-changed handlers
    // and writing back into the document.
    const QSignalBlocker blocker(combo);
    // findData returns -1 for a value not in the list, so max shows item 0 while the stored value
    // stays unchanged.
    combo->setCurrentIndex(std::max(0, combo->findData(data)));
}

void setSpinValue(QDoubleSpinBox* spin, double value)
{
    // The spin box clamps to its range and rounds to its decimals for display only; the stored
    // value is not rewritten.
    const QSignalBlocker blocker(spin);
    spin->setValue(value);
}
} // namespace

QWidget* BvDataPaneLoads::buildSchemeRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Load scheme"), row));
    m_schemeCombo = new QComboBox(row);
    m_schemeCombo->setObjectName("schemeCombo");
    // QT_TR_NOOP only marks the texts for translation, and tr translates them when the items are
    // added. The item data is the scheme id that onSchemeComboChanged stores and selectData
    // matches.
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
    QGridLayout* grid = makeGroupGrid(m_railwayGroup);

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
    // The item data 0 and 1 are the phi_type values passed to BvTrafficLoadScheme::phiRange.
    m_phiTypeCombo->addItem(tr("Φ₂"), 0);
    m_phiTypeCombo->addItem(tr("Φ₃"), 1);
    phiLayout->addWidget(m_phiTypeCombo);
    // No range is set here; setRailwaySWParamsToUi sets it from the stored phi type before it sets
    // the value.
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

    // The text depends on the scheme and is set in updateTrafficSchemeUi.
    m_railwayX0Label = new QLabel(m_railwayGroup);
    m_railwayX0Label->setObjectName("railwayX0Label");
    grid->addWidget(m_railwayX0Label, 2, 0);
    // x0 may be zero or negative, so this edit has no lower bound.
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
    QGridLayout* grid = makeGroupGrid(m_roadGroup);

    m_lanesLabel = new QLabel(tr("Number of lanes"), m_roadGroup);
    grid->addWidget(m_lanesLabel, 0, 0);
    m_lanesSpin = new QSpinBox(m_roadGroup);
    m_lanesSpin->setObjectName("lanesSpinBox");
    // The range 1 to 3 matches the three lane rows built below.
    m_lanesSpin->setRange(1, 3);
    grid->addWidget(m_lanesSpin, 0, 1);

    const QString laneHints[] = {tr("factor for lane 1 tandem · Q1k = 300 kN/axle"),
                                 tr("factor for lane 2 tandem · Q2k = 200 kN/axle"),
                                 tr("factor for lane 3 tandem · Q3k = 100 kN/axle")};
    // Lane i goes in grid row i + 1. The label texts are left empty here because
    // updateTrafficSchemeUi sets them per scheme (αQn or βQ).
    for (int i = 0; i < 3; ++i)
    {
        m_laneLabels[i] = new QLabel(m_roadGroup);
        m_laneLabels[i]->setObjectName(QStringLiteral("laneLabel%1").arg(i + 1));
        grid->addWidget(m_laneLabels[i], i + 1, 0);
        m_laneSpins[i] = makeFactorSpinBox(m_roadGroup);
        m_laneSpins[i]->setObjectName(QStringLiteral("laneSpinBox%1").arg(i + 1));
        m_laneHints[i] = makeHintLabel(laneHints[i], m_roadGroup);
        m_laneHints[i]->setObjectName(QStringLiteral("laneHint%1").arg(i + 1));
        // The spin box and its hint share one row widget, so toggling m_laneRows[i] shows or hides
        // both together.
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
    // The data values 0 and 1 are matched against trafficLoadRenderMode in setRoadLoadParamsToUi.
    m_renderModeCombo->addItem(tr("Equivalent line load"), 0);
    m_renderModeCombo->addItem(tr("Source tandem loads"), 1);
    grid->addWidget(m_renderModeCombo, 7, 1);
    return m_roadGroup;
}

// The start is the first builder's X offset relative to the first skyline X, clamped below at 0
// and, for a positive width, above at the width. For example, offset 12.5 and skyline start 10
// give 2.5, or 2.0 if the width is 2; offset 8 gives 0. It returns 0 when there is no placement,
// no builder or no offset.
double BvDataPaneLoads::roadStartX(const BvProductPlacementSource* placement, double skylineWidth)
{
    double offset = 0.0;
    if (!placement || placement->builderCount() == 0 || !placement->builderOffsetX(0, offset))
        return 0.0;
    double x0 = std::max(0.0, offset - placement->firstSkylineX());
    // A width of zero or less skips the upper clamp.
    if (skylineWidth > 0.0)
        x0 = std::min(x0, skylineWidth);
    return x0;
}

void BvDataPaneLoads::updateLoads()
{
    // Does nothing when the application has no build cache.
    if (const boost::shared_ptr<BvProductBuildCache> cache =
            BvApplicationManager::instance().productBuildCache())
        cache->updateLoads();
}

void BvDataPaneLoads::updateTrafficSchemeUi()
{
    const int scheme = m_data.trafficScheme();
    // Generated schemes get read-only profile and wheel tables and hidden edit buttons. Any other
    // scheme leaves the tables fully editable.
    const bool generated = BvTrafficLoadScheme::isGenerated(scheme);
    const QAbstractItemView::EditTriggers triggers =
        generated ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers;
    m_profileTable->setEditTriggers(triggers);
    m_wheelTable->setEditTriggers(triggers);
    for (QPushButton* button : {m_addPointButton, m_removePointButton, m_clearPointsButton, m_addWheelButton,
                                m_removeWheelButton, m_clearWheelsButton})
        button->setVisible(!generated);

    // The railway group is shown only for the three railway schemes; the road group is handled
    // below.
    m_railwayGroup->setVisible(scheme == BvTrafficLoadScheme::RailwaySW0 ||
                               scheme == BvTrafficLoadScheme::RailwaySW2 ||
                               scheme == BvTrafficLoadScheme::RailwayLM71);
    m_railwayX0Label->setText(scheme == BvTrafficLoadScheme::RailwayLM71 ? tr("Wheel-zone start x₀ [m]")
                                                                         : tr("First block start x₀ [m]"));

    const bool road = scheme == BvTrafficLoadScheme::LM1 || scheme == BvTrafficLoadScheme::LM2;
    m_roadGroup->setVisible(road);
    // For non-road schemes the road widgets are not updated, because they are hidden with their
    // group.
    if (!road)
        return;
    const bool lm1 = scheme == BvTrafficLoadScheme::LM1;
    m_lanesLabel->setVisible(lm1);
    m_lanesSpin->setVisible(lm1);
    const int lanes = m_data.roadLoadParams().n_lanes;
    for (int i = 0; i < 3; ++i)
    {
        // LM1 shows the first n_lanes rows; LM2 shows only row 0, labelled βQ and without a hint.
        // For example, LM1 with n_lanes 2 shows rows 0 and 1.
        const bool shown = lm1 ? i < lanes : i == 0;
        m_laneLabels[i]->setVisible(shown);
        m_laneLabels[i]->setText(lm1 ? tr("αQ%1").arg(i + 1) : tr("βQ"));
        m_laneRows[i]->setVisible(shown);
        m_laneHints[i]->setVisible(lm1 && shown);
    }
    // The UDL factor row exists only for LM1.
    m_udlLabel->setVisible(lm1);
    m_udlRow->setVisible(lm1);
}

void BvDataPaneLoads::setRailwaySWParamsToUi()
{
    const BvRailwaySWParams& params = m_data.railwaySWParams();
    selectData(m_alphaCombo, params.alpha);
    selectData(m_phiTypeCombo, params.phi_type);
    // The allowed phi range follows the stored phi type, not the combo, which may show item 0 for
    // an unknown type.
    const std::pair<double, double> range = BvTrafficLoadScheme::phiRange(params.phi_type);
    {
        const QSignalBlocker blocker(m_phiSpin);
        // The range is set before the value so the old range cannot clamp the new value. One
        // blocker covers both calls, so neither clamping nor setting reaches the handler.
        m_phiSpin->setRange(range.first, range.second);
        m_phiSpin->setValue(params.phi);
    }
    // The combo text is HTML-escaped because hintText inserts it raw; &le; is the HTML entity for
    // ≤.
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
    // An unknown render mode leaves the combo as it was instead of falling back to item 0.
    const int mode = m_renderModeCombo->findData(m_data.trafficLoadRenderMode());
    if (mode >= 0)
    {
        const QSignalBlocker blocker(m_renderModeCombo);
        m_renderModeCombo->setCurrentIndex(mode);
    }
}

void BvDataPaneLoads::onSchemeComboChanged(int index)
{
    // An index of -1 means no current item, so nothing is stored.
    if (index < 0)
        return;
    const int scheme = m_schemeCombo->itemData(index).toInt();
    // Choosing LM1 or LM2 overwrites any edited road x0 with the start derived from the first
    // builder's placement, and stores it before the scheme.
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
    // selectData blocks signals, so syncing the combo does not call onSchemeComboChanged again.
    selectData(m_schemeCombo, value);
    updateTrafficSchemeUi();
    updateLoads();
}

// Only the field of the widget that changed is replaced: a stored value that a widget cannot show
// (an alpha outside the list, a phi with more decimals) must survive edits of the other widgets.
void BvDataPaneLoads::onSWParamWidgetChanged()
{
    // sender() identifies the widget. A call from any other source falls through to the final else
    // and stores nothing.
    const QObject* from = sender();
    BvRailwaySWParams params = m_data.railwaySWParams();
    // The index checks skip a combo that has no current item.
    if (from == m_alphaCombo && m_alphaCombo->currentIndex() >= 0)
        params.alpha = m_alphaCombo->currentData().toDouble();
    else if (from == m_phiTypeCombo && m_phiTypeCombo->currentIndex() >= 0)
    {
        params.phi_type = m_phiTypeCombo->currentData().toInt();
        const std::pair<double, double> range = BvTrafficLoadScheme::phiRange(params.phi_type);
        // A new phi type clamps the stored phi into that type's range. For example, a range of
        // 1.00 to 1.50 turns a stored 1.67 into 1.50.
        params.phi = std::min(range.second, std::max(range.first, params.phi));
    }
    else if (from == m_phiSpin)
    {
        const std::pair<double, double> range = BvTrafficLoadScheme::phiRange(params.phi_type);
        // The value is clamped again against the stored type's range, in case it differs from the
        // spin box's own range.
        params.phi = std::min(range.second, std::max(range.first, m_phiSpin->value()));
    }
    else if (from == m_railwayX0Edit)
    {
        // A false return means the text was not taken, and the document is left untouched.
        if (!BvNumericEdit::takeEditedValue(m_railwayX0Edit, params.x0, params.x0, isAnyNumber, factorDigits))
            return;
    }
    else if (from == m_slipperEdit)
    {
        if (!BvNumericEdit::takeEditedValue(m_slipperEdit, params.slipper_length, params.slipper_length,
                                            isLength, factorDigits))
            return;
    }
    else
        return;
    // One write per edit, with all the other fields exactly as they were stored.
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
    // The lane spin boxes are compared by pointer with the sender; the position found is the
    // alphaQ slot.
    const auto lane = std::find(m_laneSpins.begin(), m_laneSpins.end(), from);
    if (from == m_lanesSpin)
        params.n_lanes = m_lanesSpin->value();
    else if (lane != m_laneSpins.end())
        params.alphaQ[static_cast<std::size_t>(lane - m_laneSpins.begin())] = (*lane)->value();
    else if (from == m_udlSpin)
        params.alphaq = m_udlSpin->value();
    else if (from == m_roadX0Edit)
    {
        if (!BvNumericEdit::takeEditedValue(m_roadX0Edit, params.x0, params.x0, isAnyNumber, factorDigits))
            return;
    }
    else
        return;
    m_data.setRoadLoadParams(params);
}

void BvDataPaneLoads::onRoadLoadParamsChanged()
{
    setRoadLoadParamsToUi();
    // updateTrafficSchemeUi runs here too, because n_lanes decides how many lane rows are visible.
    updateTrafficSchemeUi();
    updateLoads();
}

void BvDataPaneLoads::onRoadDetailsClicked()
{
    const QString text = m_data.trafficLoadDerivationText();
    // An empty derivation text opens no dialog.
    if (text.isEmpty())
        return;
    // The dialog is modal and lives on the stack; the view, layout and buttons are its children
    // and go with it.
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Equivalent line-load calculation"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* view = new QPlainTextEdit(&dialog);
    view->setReadOnly(true);
    view->setPlainText(text);
    view->setFont(BvFixedPitchFont::choose(QStringLiteral("Consolas")));
    // With no wrapping and a fixed-pitch font, each line of the derivation stays whole, which is
    // what derivationDialogWidth measures.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // Only a Close button exists, and it has the reject role, so rejected is the signal that
    // closes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // The width is computed after the font is set, because derivationDialogWidth measures with
    // view.font(). The height is fixed at 460.
    dialog.resize(derivationDialogWidth(*this, *view, text, *layout), 460);
    dialog.exec();
}
