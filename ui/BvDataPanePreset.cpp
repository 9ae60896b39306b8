/*
 * Builds the preset page: a description label, a vertical splitter with three count-and-table
 * groups (culverts, soil layers, asphalt layers) and two mesh-size editors bound to m_data. Each
 * count spin box is debounced: a change restarts a 300 ms single-shot timer, and when the timer
 * fires the matching apply method writes the count to the document and reads the stored count
 * back. Document count signals set the spin boxes with signals blocked, so syncing never restarts
 * a timer. The soil and asphalt models report refused cell values, which appear in a warning box
 * once the editor has closed.
 */
#include "BvDataPanePreset.h"

#include "BvApplicationManager.h"
#include "BvBoltClassComboDelegate.h"
#include "BvBoltsPerMComboDelegate.h"
#include "BvCategoryComboDelegate.h"
#include "BvCenteredIconDelegate.h"
#include "BvDocumentData.h"
#include "BvDoubleLineEditDelegate.h"
#include "BvNumericEdit.h"
#include "BvPlainTextMessageBox.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "BvProductIndexComboDelegate.h"
#include "BvProfileComboDelegate.h"
#include "BvQProductDataModel.h"
#include "BvQSoilLayerModel.h"
#include "BvQTopLayerModel.h"
#include "BvSteelGradeComboDelegate.h"
#include "BvTDLabel.h"
#include "BvTaskPage.h"
#include "BvThicknessComboDelegate.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTimer>

namespace
{
// One group of the splitter: a count label and spin box over a table.
struct TableGroup
{
    QWidget* widget;
    QSpinBox* spin;
    QTableView* table;
};

// The range is set before the value, so the initial value is clamped to minimum and maximum.
TableGroup makeTableGroup(QWidget* parent, const QString& label, int minimum, int maximum, int value,
                          QAbstractItemModel* model)
{
    TableGroup group;
    group.widget = new QWidget(parent);
    auto* layout = new QGridLayout(group.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(label, group.widget), 0, 0);
    group.spin = new QSpinBox(group.widget);
    group.spin->setRange(minimum, maximum);
    group.spin->setValue(value);
    layout->addWidget(group.spin, 0, 1);
    group.table = new QTableView(group.widget);
    group.table->setModel(model);
    group.table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Every header and cell whole, whatever the texts (translations, catalogue codes, layer names).
    group.table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The table spans both columns under the label and spin box, and row 1's stretch gives it all
    // extra height.
    layout->addWidget(group.table, 1, 0, 1, 2);
    layout->setRowStretch(1, 1);
    return group;
}

// Strictly positive sizes only; the document refuses the rest.
BvNumericEdit* makeMeshSizeEdit(QWidget* parent, const QString& tooltip, std::function<double()> read,
                                std::function<void(double)> write)
{
    auto* edit = new QLineEdit(parent);
    auto* validator = new QDoubleValidator(edit);
    validator->setLocale(QLocale(QLocale::C, QLocale::AnyCountry));
    validator->setBottom(0.0);
    // Standard notation rules out exponent forms such as 1e-2.
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
    edit->setToolTip(tooltip);
    return new BvNumericEdit(edit, std::move(read),
                             [write](double size)
                             {
                                 // The validator's bottom of 0.0 still lets 0 through, so zero and
                                 // negatives are refused here, and the false return leaves the
                                 // document unchanged.
                                 if (size <= 0.0)
                                     return false;
                                 write(size);
                                 return true;
                             });
}
} // namespace

BvDataPanePreset::BvDataPanePreset(QWidget* parent)
    : QWidget(parent), m_data(BvApplicationManager::instance().documentData())
{
    QGridLayout* grid = BvTaskPage::makeScrolledGrid(this);
    QWidget* content = grid->parentWidget();
    grid->addWidget(new BvTDLabel(tr("Culverts"),
                                  tr("Define one or more culverts placed side by side (battery arrangement). "
                                     "Set the number of culverts, then configure each one in the table: "
                                     "corrugation profile, product category and specific product, soil cover "
                                     "parameters (height, slopes, widths), and vertical origin."),
                                  nullptr),
                    0, 0, 1, 2);

    // No group can be collapsed to nothing, and the three equal stretch factors share the height
    // evenly.
    auto* splitter = new QSplitter(Qt::Vertical, content);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(buildCulvertGroup(splitter));
    splitter->addWidget(buildSoilGroup(splitter));
    splitter->addWidget(buildAsphaltGroup(splitter));
    for (int i = 0; i < 3; ++i)
        splitter->setStretchFactor(i, 1);
    grid->addWidget(splitter, 1, 0, 1, 2);
    grid->setRowStretch(1, 1);

    const QString fineTip = tr(
        "Mesh size used for the culvert, corner triangles and the parts of the soil close to the culvert.");
    auto* fineLabel = new QLabel(tr("Fine mesh size [m]:"), content);
    fineLabel->setToolTip(fineTip);
    m_meshSizeFine = makeMeshSizeEdit(
        content, fineTip, [this] { return m_data.meshSizeFine(); },
        [this](double v) { m_data.setMeshSizeFine(v); });
    m_meshSizeFine->edit()->setObjectName("meshSizeFineEdit");
    grid->addWidget(fineLabel, 2, 0);
    grid->addWidget(m_meshSizeFine->edit(), 2, 1);

    const QString soilTip = tr("Mesh size used for the outer soil boundary.");
    auto* soilLabel = new QLabel(tr("Soil mesh size [m]:"), content);
    soilLabel->setToolTip(soilTip);
    m_meshSizeSoil = makeMeshSizeEdit(
        content, soilTip, [this] { return m_data.meshSizeSoil(); },
        [this](double v) { m_data.setMeshSizeSoil(v); });
    m_meshSizeSoil->edit()->setObjectName("meshSizeSoilEdit");
    grid->addWidget(soilLabel, 3, 0);
    grid->addWidget(m_meshSizeSoil->edit(), 3, 1);

    // The signals are connected only after all three build calls, because those calls assign the
    // spin box members and set their initial values; connecting earlier would start a debounce at
    // construction.
    connect(&m_data, &BvDocumentData::productDataCountChanged, this,
            &BvDataPanePreset::onProductDataCountChanged);
    connect(m_countSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &BvDataPanePreset::onSpinCountChanged);
    connect(&m_data, &BvDocumentData::numLayersChanged, this, &BvDataPanePreset::onNumLayersChanged);
    connect(m_numLayersSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &BvDataPanePreset::onSpinNumLayersChanged);
    connect(&m_data, &BvDocumentData::topLayerCountChanged, this, &BvDataPanePreset::onTopLayerCountChanged);
    connect(m_topLayerSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &BvDataPanePreset::onSpinTopLayerCountChanged);
    connect(&m_data, &BvDocumentData::meshSizesChanged, this, &BvDataPanePreset::onMeshSizesChanged);
}

BvDataPanePreset::~BvDataPanePreset()
{
    BvTaskPage::releaseFocus(this);
}

const std::map<int, std::vector<int>>& BvDataPanePreset::profileProductTypes()
{
    // Built once on first call from the factory registry, grouping product type ids by each
    // builder's profile type in the registry's iteration order. Later registry changes are not
    // seen.
    static const std::map<int, std::vector<int>> types = []
    {
        std::map<int, std::vector<int>> byProfile;
        for (const auto& [type, builder] : BvProductBuilderFactory::instance().registry())
            byProfile[builder->profileType()].push_back(type);
        return byProfile;
    }();
    return types;
}

QWidget* BvDataPanePreset::buildCulvertGroup(QWidget* parent)
{
    // The page shows the document's count from the start, also when it differs from one.
    const int count = static_cast<int>(std::min<size_t>(m_data.products().size(), 100));
    const TableGroup group = makeTableGroup(parent, tr("Number of culverts:"), 1, 100, count,
                                            BvQProductDataModel::ofApplicationManager());
    m_countSpin = group.spin;
    m_countSpin->setObjectName("culvertCountSpinBox");
    QTableView* table = group.table;
    table->setObjectName("culvertTable");
    // Delegates are assigned by column index; column 4 keeps the view's default delegate.
    table->setItemDelegateForColumn(0, new BvProfileComboDelegate(this));
    table->setItemDelegateForColumn(1, new BvSteelGradeComboDelegate(this));
    table->setItemDelegateForColumn(2, new BvThicknessComboDelegate(this));
    table->setItemDelegateForColumn(3, new BvBoltsPerMComboDelegate(this));
    table->setItemDelegateForColumn(5, new BvBoltClassComboDelegate(this));
    table->setItemDelegateForColumn(6, new BvCategoryComboDelegate(this));
    table->setItemDelegateForColumn(7, new BvProductIndexComboDelegate(this));
    // Plain text in the C locale: Qt's default spin box would round every value it passes to 2 decimals.
    auto* numbers = new BvDoubleLineEditDelegate(this);
    // Columns 8 to 13 share one delegate instance.
    for (int column = 8; column <= 13; ++column)
        table->setItemDelegateForColumn(column, numbers);
    table->setItemDelegateForColumn(14, new BvCenteredIconDelegate(this));
    return group.widget;
}

QWidget* BvDataPanePreset::buildSoilGroup(QWidget* parent)
{
    auto* model = new BvQSoilLayerModel(&m_data, this);
    // Queued: the box comes once the refused editor has closed.
    connect(model, &BvQDocumentTableModel::valueRefused, this, &BvDataPanePreset::onValueRefused,
            Qt::QueuedConnection);
    const TableGroup group =
        makeTableGroup(parent, tr("Number of soil layers:"), 1, 100, m_data.numLayers(), model);
    m_numLayersSpin = group.spin;
    m_numLayersSpin->setObjectName("soilLayerCountSpinBox");
    group.table->setObjectName("soilLayerTable");
    // The delegate is kept in a member so buildAsphaltGroup can reuse it, which requires the soil
    // group to be built first, as the constructor does.
    m_layerNumbers = new BvDoubleLineEditDelegate(this);
    for (int column = 1; column <= 6; ++column)
        group.table->setItemDelegateForColumn(column, m_layerNumbers);
    group.table->horizontalHeader()->setStretchLastSection(true);
    return group.widget;
}

QWidget* BvDataPanePreset::buildAsphaltGroup(QWidget* parent)
{
    // The count is clamped to 20, the spin box maximum.
    const int count = static_cast<int>(std::min<size_t>(m_data.topLayers().size(), 20));
    auto* model = new BvQTopLayerModel(&m_data, this);
    connect(model, &BvQDocumentTableModel::valueRefused, this, &BvDataPanePreset::onValueRefused,
            Qt::QueuedConnection);
    const TableGroup group = makeTableGroup(parent, tr("Number of asphalt layers:"), 0, 20, count, model);
    m_topLayerSpin = group.spin;
    m_topLayerSpin->setObjectName("topLayerCountSpinBox");
    // This relies on the count label being the QLabel that findChild returns first from the group
    // widget.
    group.widget->findChild<QLabel*>()->setToolTip(tr(
        "Linear-elastic strata extruded at constant thickness above the soil skyline. All layers activate at "
        "a single shared stage between the last soil layer and the user-defined loads."));
    group.table->setObjectName("topLayerTable");
    // The soil table's delegate instance serves here too.
    for (int column = 1; column <= 4; ++column)
        group.table->setItemDelegateForColumn(column, m_layerNumbers);
    group.table->horizontalHeader()->setStretchLastSection(true);
    return group.widget;
}

void BvDataPanePreset::onValueRefused(const QString& message)
{
    BvPlainTextMessageBox::warning(this, tr("Invalid value"), message);
}

// The timer is created once per member pointer and connected to apply, and each call restarts it.
// For example, changes at 0, 100 and 200 ms give a single apply at 500 ms.
void BvDataPanePreset::restartDebounce(QTimer*& timer, void (BvDataPanePreset::*apply)())
{
    if (!timer)
    {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(300);
        connect(timer, &QTimer::timeout, this, apply);
    }
    timer->start();
}

void BvDataPanePreset::onProductDataCountChanged(int n)
{
    // Signals are blocked so a value pushed from the document does not restart the debounce.
    const QSignalBlocker blocker(m_countSpin);
    m_countSpin->setValue(n);
}

void BvDataPanePreset::onSpinCountChanged(int)
{
    restartDebounce(m_countTimer, &BvDataPanePreset::applyCount);
}

void BvDataPanePreset::applyCount()
{
    // Blocking covers the read-back below, so correcting the spin box does not schedule another
    // apply.
    const QSignalBlocker blocker(m_countSpin);
    m_data.setProductDataCount(static_cast<size_t>(m_countSpin->value()));
    // The document's stored count is read back, capped at 100, so the spin box shows what was
    // actually kept.
    m_countSpin->setValue(static_cast<int>(std::min<size_t>(m_data.products().size(), 100)));
}

void BvDataPanePreset::onNumLayersChanged(int n)
{
    const QSignalBlocker blocker(m_numLayersSpin);
    m_numLayersSpin->setValue(n);
}

void BvDataPanePreset::onSpinNumLayersChanged(int)
{
    restartDebounce(m_numLayersTimer, &BvDataPanePreset::applyNumLayers);
}

void BvDataPanePreset::applyNumLayers()
{
    const QSignalBlocker blocker(m_numLayersSpin);
    m_data.setNumLayers(m_numLayersSpin->value());
    // The stored layer count is read back in case the document changed the requested value.
    m_numLayersSpin->setValue(m_data.numLayers());
}

void BvDataPanePreset::onTopLayerCountChanged(size_t n)
{
    const QSignalBlocker blocker(m_topLayerSpin);
    // Clamped to the spin box maximum of 20 before narrowing to int.
    m_topLayerSpin->setValue(static_cast<int>(std::min<size_t>(n, 20)));
}

void BvDataPanePreset::onSpinTopLayerCountChanged(int)
{
    restartDebounce(m_topLayerTimer, &BvDataPanePreset::applyTopLayerCount);
}

void BvDataPanePreset::applyTopLayerCount()
{
    const QSignalBlocker blocker(m_topLayerSpin);
    m_data.setTopLayerCount(static_cast<size_t>(m_topLayerSpin->value()));
    // The stored asphalt count is read back, capped at 20, as in applyCount.
    m_topLayerSpin->setValue(static_cast<int>(std::min<size_t>(m_data.topLayers().size(), 20)));
}

void BvDataPanePreset::onMeshSizesChanged()
{
    // Both editors are refreshed whichever size changed.
    m_meshSizeFine->refresh();
    m_meshSizeSoil->refresh();
}
