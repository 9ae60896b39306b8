/*
 * Presents the document's culvert rows as a flat Qt table of fifteen columns, edited in place.
 * flags decides which cells are editable from the row's profile and its position in the table;
 * data and headerData answer the view's roles. An edit goes through writeCell into the document
 * row by reference. Steel and bolt edits then only repaint the cell. Any other edit runs
 * updateSlopeAngles, which joins neighbouring rows through their builders' extents, and then
 * stores the edited row and its neighbours back through the document setter. A parameter
 * correction from a builder is written back one event later through postCorrection.
 */
#include "BvQProductDataModel.h"

#include "BvApplicationManager.h"
#include "BvApplicationManagerQObject.h"
#include "BvBoltClass.h"
#include "BvBoltLayout.h"
#include "BvBoltSize.h"
#include "BvDocumentData.h"
#include "BvGuardedCall.h"
#include "BvParameterCorrection.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "BvProductBuilderPrivate.h"
#include "BvProductPresetNotifier.h"
#include "BvQDocumentTableModel.h"
#include "BvSteelGrade.h"
#include "BvThicknessType.h"

#include <QColor>
#include <QIcon>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

// The status icons live in this static library; the linker would drop their resource object otherwise.
static void initToolbarResources()
{
    // The static local runs its initialiser once per process, so the resource is registered once
    // however many models are built.
    static const bool done = []
    {
        Q_INIT_RESOURCE(toolbar);
        return true;
    }();
    (void)done;
}

namespace
{
constexpr int columnTotal = 15;
// The last column carries only the build-status icon and tooltip; it has no cell value and is
// never editable.
constexpr int statusColumn = 14;

// The enumeration value of a text; false for a text that is no member.
template <typename FromString> bool enumValue(FromString fromString, const QVariant& value, int& result)
{
    // fromString throws BvException for a text outside the enumeration; result is then left as it
    // was.
    try
    {
        result = fromString(value.toString().toStdString());
        return true;
    }
    catch (const BvException&)
    {
        return false;
    }
}

// Whether a profile offers more than one choice of a per-profile list; false for an unknown profile.
template <typename List> bool hasChoice(List list, int profile)
{
    try
    {
        // A list of exactly one entry leaves nothing to choose, so the cell stays read-only.
        return list(profile).size() > 1;
    }
    catch (const BvException&)
    {
        return false;
    }
}
} // namespace

BvQProductDataModel::BvQProductDataModel(BvDocumentData* data, QObject* parent)
    : QAbstractItemModel(parent), m_data(data)
{
    // Registered before any view can ask data() for the status icons.
    initToolbarResources();
    connect(data, &BvDocumentData::productDataCountChanged, this,
            &BvQProductDataModel::onProductDataCountChanged);
    connect(data, &BvDocumentData::productDataChanged, this, &BvQProductDataModel::onProductDataChanged);
    connect(data, &BvDocumentData::productBuildErrorChanged, this,
            &BvQProductDataModel::onProductBuildErrorChanged);
    // The reload names no row, so the whole table is reset.
    connect(BvProductPresetNotifier::instance(), &BvProductPresetNotifier::presetsReloaded, this,
            [this]
            {
                beginResetModel();
                endResetModel();
            });
}

BvQProductDataModel::~BvQProductDataModel() = default;

BvQProductDataModel* BvQProductDataModel::ofApplicationManager()
{
    BvApplicationManager& manager = BvApplicationManager::instance();
    // qobject_cast gives null when no model is registered yet or the registered one is of another
    // type; a new one is created only then.
    if (auto* model = qobject_cast<BvQProductDataModel*>(manager.productDataModel()))
        return model;
    auto* model = new BvQProductDataModel(&manager.documentData(), manager.qObject());
    manager.setProductDataModel(model);
    return model;
}

bool BvQProductDataModel::isRow(int row) const
{
    // The sign is checked first, because casting -1 to size_t would give a huge value.
    return row >= 0 && static_cast<size_t>(row) < m_data->products().size();
}

QModelIndex BvQProductDataModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || !isRow(row) || column < 0 || column >= columnTotal)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex BvQProductDataModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

// A valid parent has no children: the table is flat.
int BvQProductDataModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Clamped because Qt counts rows as int while the document counts them as size_t.
    return static_cast<int>(std::min<size_t>(m_data->products().size(), std::numeric_limits<int>::max()));
}

int BvQProductDataModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnTotal;
}

Qt::ItemFlags BvQProductDataModel::flags(const QModelIndex& index) const
{
    if (!isCell(index))
        return Qt::NoItemFlags;
    const Qt::ItemFlags readOnly = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const int profile = m_data->products()[static_cast<size_t>(index.row())].profile;
    // A single row is both first and last, so all three of columns 9 to 11 are editable on it.
    const bool first = index.row() == 0;
    const bool last = index.row() == rowCount() - 1;
    bool editable = false;
    // Columns 0, 2, 6, 7, 8, 12 and 13 are always editable; 1, 3 and 5 only with a real choice; 4
    // and 14 never. Columns 9 and 11 are editable only on the first row and column 10 only on the
    // last, because updateSlopeAngles overwrites them whenever the row has a neighbour on that
    // side. With three rows, row 0 edits αL and wL, row 2 edits αR, and row 1 edits neither.
    switch (index.column())
    {
    case 0:
    case 2:
    case 6:
    case 7:
    case 8:
    case 12:
    case 13:
        editable = true;
        break;
    case 1:
        editable = hasChoice(BvSteelGrade::forProfile, profile);
        break;
    case 3:
        editable = hasChoice(BvBoltLayout::allowedBoltsPerM, profile);
        break;
    case 5:
        editable = hasChoice(BvBoltClass::forProfile, profile);
        break;
    case 9:
    case 11:
        editable = first;
        break;
    case 10:
        editable = last;
        break;
    default:
        break;
    }
    return editable ? readOnly | Qt::ItemIsEditable : readOnly;
}

QVariant BvQProductDataModel::cellValue(const BvProductData& row, int column) const
{
    // The toString calls throw for a value outside their enumeration; one catch covers every
    // column.
    try
    {
        switch (column)
        {
        case 0:
            return QString::fromStdString(BvProfileType::toString(row.profile));
        case 1:
            return QString::fromStdString(BvSteelGrade::toString(row.steel_grade));
        case 3:
            return row.bolts_per_m;
        case 4:
            return QString::fromStdString(BvBoltSize::toString(row.bolt_diameter));
        case 5:
            return QString::fromStdString(BvBoltClass::toString(row.bolt_class));
        case 6:
            return QString::fromStdString(BvProductType::toString(row.category));
        case 7:
        {
            // The product codes belong to the category's builder. The same product_index names a
            // different product under another category.
            const auto builder = BvProductBuilderFactory::instance().getBuilder(
                static_cast<BvProductType::Value>(row.category));
            const QStringList& codes = builder->configurationCodes();
            if (row.product_index < 0 || row.product_index >= codes.size())
                return QVariant();
            return codes.at(static_cast<int>(row.product_index));
        }
        case 8:
            return row.soil_height;
        case 9:
            return row.soil_slope_left;
        case 10:
            return row.soil_slope_right;
        case 11:
            return row.soil_width_left;
        case 12:
            return row.soil_width_right;
        case 13:
            return row.level_y;
        default:
            return QVariant();
        }
    }
    catch (const BvException&)
    {
        return QVariant(); // a value outside its enumeration, or a category without a builder
    }
}

QVariant BvQProductDataModel::data(const QModelIndex& index, int role) const
{
    if (!isCell(index))
        return QVariant();
    const size_t i = static_cast<size_t>(index.row());
    const BvProductData& row = m_data->products()[i];
    const int column = index.column();
    switch (role)
    {
    case Qt::DisplayRole:
        // Column 2 holds a thickness id: the view shows its sheet thickness t with one decimal,
        // while EditRole below gives the id itself, which writeCell reads back with toInt.
        if (column == 2)
        {
            try
            {
                return QString::number(BvThicknessType::properties(row.thickness).t, 'f', 1);
            }
            catch (const BvException&)
            {
                return QVariant();
            }
        }
        return cellValue(row, column);
    case Qt::EditRole:
        return column == 2 ? QVariant(row.thickness) : cellValue(row, column);
    case Qt::DecorationRole:
        if (column != statusColumn)
            return QVariant();
        // An empty build error means the row built, so the success icon from the toolbar resource
        // is shown.
        return QIcon(m_data->productBuildError(i).isEmpty() ? ":/toolbar/check_success"
                                                            : ":/toolbar/check_fail");
    case Qt::ToolTipRole:
        if (column != statusColumn)
            return QVariant();
        if (m_data->productBuildError(i).isEmpty())
            return tr("No Error");
        return m_data->productBuildError(i);
    case Qt::TextAlignmentRole:
        return column == statusColumn ? QVariant(int(Qt::AlignCenter)) : QVariant();
    case Qt::BackgroundRole:
        // The colours follow flags, so read-only cells are always shaded by the same rules that
        // make them read-only.
        return flags(index).testFlag(Qt::ItemIsEditable) ? QVariant() : QVariant(QColor(38, 50, 61));
    case Qt::ForegroundRole:
        return flags(index).testFlag(Qt::ItemIsEditable) ? QVariant() : QVariant(QColor(120, 120, 120));
    default:
        return QVariant();
    }
}

QVariant BvQProductDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole && section >= 0 ? QVariant(section + 1) : QVariant();
    // thread_local statics translate the titles once per thread. There are fifteen entries, one
    // per column, in column order.
    static thread_local const QStringList titles = {
        tr("Corrugation"), tr("Steel"),    tr("Th. [mm]"), tr("Bolts/m"), tr("Bolt"),
        tr("Class"),       tr("Category"), tr("Product"),  tr("H [m]"),   tr("αL [°]"),
        tr("αR [°]"),      tr("wL [m]"),   tr("wR [m]"),   tr("OY [m]"),  tr("Valid")};
    static thread_local const QStringList tooltips = {
        tr("Type of corrugation profile"),
        tr("Steel grade of the corrugated sheet"),
        tr("Sheet thickness of the corrugated profile (in mm)"),
        tr("Number of seam bolts per metre"),
        tr("Seam bolt size (fixed by the profile)"),
        tr("Seam bolt strength class"),
        tr("Product category"),
        tr("Specific product"),
        tr("Height of soil cover over the crown of the tube (in meters)"),
        tr("Left slope angle of the soil cover (in degrees)"),
        tr("Right slope angle of the soil cover (in degrees)"),
        tr("Left width of the soil cover (in meters)"),
        tr("Right width of the soil cover (in meters)"),
        tr("Vertical coordinate of the model origin (in meters, relative to the default origin at the bottom "
           "of the tube)"),
        tr("Build status: green = ok, red = error (hover for details)")};
    return BvQDocumentTableModel::horizontalHeader(section, role, titles, tooltips);
}

bool BvQProductDataModel::writeCell(BvProductData& row, int column, const QVariant& value) const
{
    int number = 0;
    bool ok = false;
    switch (column)
    {
    case 0:
    {
        // A profile with no product type in the factory is refused, leaving the row unchanged.
        if (!enumValue(BvProfileType::fromString, value, number) || number == row.profile)
            return false;
        const int category = BvProductBuilderFactory::instance().firstTypeOfProfile(number);
        if (category < 0)
            return false;
        // Built on a copy, so the row only changes at the final assignment, with the thickness,
        // category, product and profile defaults all in place together.
        BvProductData changed = row;
        changed.profile = number;
        changed.thickness = BvThicknessType::forProfile(number).front();
        changed.category = category;
        changed.product_index = 0;
        changed.applyProfileDefaults();
        row = changed;
        return true;
    }
    case 1:
        if (!enumValue(BvSteelGrade::fromString, value, number) || number == row.steel_grade)
            return false;
        row.steel_grade = number;
        return true;
    case 2:
        number = value.toInt(&ok);
        if (!ok || number == row.thickness)
            return false;
        // Only a thickness of the row's own profile: any other would leave the cell without a sheet.
        try
        {
            // toString throws for an unknown thickness id, which is the only check it is called
            // for.
            BvThicknessType::toString(number);
        }
        catch (const BvException&)
        {
            return false;
        }
        if (BvThicknessType::profile(number) != row.profile)
            return false;
        row.thickness = number;
        return true;
    case 3:
        number = value.toInt(&ok);
        if (!ok || number == row.bolts_per_m)
            return false;
        row.bolts_per_m = number;
        return true;
    case 4:
        if (!enumValue(BvBoltSize::fromString, value, number) || number == row.bolt_diameter)
            return false;
        row.bolt_diameter = number;
        return true;
    case 5:
        if (!enumValue(BvBoltClass::fromString, value, number) || number == row.bolt_class)
            return false;
        row.bolt_class = number;
        return true;
    case 6:
        if (!enumValue(BvProductType::fromString, value, number) || number == row.category)
            return false;
        // The old index would name a product in the previous category's code list, so it restarts
        // at the first product.
        row.category = number;
        row.product_index = 0;
        return true;
    case 7:
    {
        // Through a wider type: an int -1 converts to 4294967295 as an unsigned int.
        const qlonglong productIndex = value.toLongLong(&ok);
        if (!ok || productIndex < 0 || productIndex > std::numeric_limits<unsigned int>::max() ||
            productIndex == row.product_index)
            return false;
        row.product_index = productIndex;
        return true;
    }
    default:
    {
        // Columns 8 to 13 map in order onto these fields; for example, column 11 gives fields[3],
        // soil_width_left.
        double* fields[] = {&row.soil_height,     &row.soil_slope_left,  &row.soil_slope_right,
                            &row.soil_width_left, &row.soil_width_right, &row.level_y};
        if (column < 8 || column > 13)
            return false;
        const double v = value.toDouble(&ok);
        // The document writer refuses non-finite numbers: one stored NaN would fail every later save.
        if (!ok || !std::isfinite(v) || v == *fields[column - 8])
            return false;
        *fields[column - 8] = v;
        return true;
    }
    }
}

bool BvQProductDataModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // productData returns the document's row itself, so writeCell edits the document directly; a
    // refused or equal value leaves it untouched.
    if (role != Qt::EditRole || !isCell(index))
        return false;
    const int row = index.row();
    const int column = index.column();
    if (!writeCell(m_data->productData(static_cast<size_t>(row)), column, value))
        return false;
    // Steel grade, bolts per metre, bolt and bolt class skip the neighbour pass: only the cell is
    // repainted and verification is told its inputs changed.
    if (column == 1 || column == 3 || column == 4 || column == 5)
    {
        emit dataChanged(index, index);
        emit m_data->verificationInputsChanged();
        return true;
    }
    // Slopes are recomputed for all rows, then the edited row and its neighbours, clamped to the
    // table, go back through setProductData. For example, editing row 0 of three re-stores rows 0
    // and 1.
    updateSlopeAngles();
    const int last = std::min(row + 1, rowCount() - 1);
    for (int r = std::max(row - 1, 0); r <= last; ++r)
    {
        const BvProductData copy = m_data->productData(static_cast<size_t>(r));
        m_data->setProductData(copy);
    }
    // A profile change also rewrites thickness, category and product, and a category change
    // rewrites the product, so for columns 0 and 6 the repainted range reaches column 7.
    emit dataChanged(index, this->index(row, column == 0 || column == 6 ? 7 : column));
    return true;
}

void BvQProductDataModel::updateSlopeAngles()
{
    // Only the computed bottom angles are cleared. A pair whose query fails keeps 0 there rather
    // than an older angle, while its soil slopes keep their stored values.
    const size_t n = m_data->products().size();
    for (size_t i = 0; i < n; ++i)
    {
        BvProductData& row = m_data->productData(i);
        row.leftAngle = 0.0;
        row.rightAngle = 0.0;
    }
    // Converts the radians from atan2 to degrees.
    const double degrees = 180.0 / 3.141592653589793;
    for (size_t i = 1; i < n; ++i)
    {
        BvProductData& prev = m_data->productData(i - 1);
        BvProductData& cur = m_data->productData(i);
        // Copied before the extents are queried, so cur's builder already uses the joined width.
        if (cur.soil_width_left != prev.soil_width_right)
            cur.soil_width_left = prev.soil_width_right;
        double cSoilLeft, cSoilRight, cBottom, cTop, cStructureLeft, cStructureRight;
        if (!queryProductEndPoints(cur, cSoilLeft, cSoilRight, cBottom, cTop, cStructureLeft,
                                   cStructureRight))
            continue;
        double pSoilLeft, pSoilRight, pBottom, pTop, pStructureLeft, pStructureRight;
        if (!queryProductEndPoints(prev, pSoilLeft, pSoilRight, pBottom, pTop, pStructureLeft,
                                   pStructureRight))
            continue;
        // The two rows share one line between their soil tops: the same angle is stored with
        // opposite signs. For example, with cTop - pTop = 1 and d = 1, atan2 gives 45°, so prev's
        // right slope is -45 and cur's left slope 45.
        const double d = pSoilRight - cSoilLeft;
        const double a = std::atan2(cTop - pTop, d) * degrees;
        prev.soil_slope_right = -a;
        cur.soil_slope_left = a;
        // g takes the gap between the two structures out of the soil gap d; the bottom angle b
        // comes from the bottoms over g and is split with opposite signs like a.
        const double g = d - (pStructureRight - cStructureLeft);
        const double b = std::atan2(cBottom - pBottom, g) * degrees;
        prev.rightAngle = -b;
        cur.leftAngle = b;
    }
}

bool BvQProductDataModel::queryProductEndPoints(const BvProductData& row, double& soilLeft, double& soilRight,
                                                double& bottom, double& top, double& structureLeft,
                                                double& structureRight)
{
    boost::shared_ptr<BvProductBuilder> builder;
    std::string failure;
    // The shared builder validates against the mesh sizes its last caller set; the document's decide.
    const bool parametrised = bvCaughtCall(
        [&]
        {
            builder = BvProductBuilderFactory::instance().getBuilder(
                static_cast<BvProductType::Value>(row.category));
            builder->setMeshSizes(m_data->meshSizeFine(), m_data->meshSizeSoil());
            builder->setParameters(row);
        },
        failure);
    if (!parametrised)
    {
        // The builder's row may be another row's, left from an earlier query that failed before the
        // copy: only this row's own corrected copy goes back to the document.
        const BvProductBuilderPrivate* data = builder ? builder->privateData() : nullptr;
        // The builder must exist, must report a correction, and must hold this row's own index
        // with values that differ from the row passed in.
        if (data && builder->parametersCorrected() && data->row.index == row.index && data->row != row)
            postCorrection(row, data->row, failure);
        else
            std::cerr << failure;
        return false;
    }
    // Extents are read only from a builder whose parameters were set without failure.
    return bvGuardedCall(
        [&] { builder->extents(soilLeft, soilRight, bottom, top, structureLeft, structureRight); }, failure);
}

void BvQProductDataModel::postCorrection(const BvProductData& given, const BvProductData& corrected,
                                         const std::string& failure)
{
    // Deferred with a zero-delay timer, so the write happens after the current pass over the rows
    // rather than in the middle of it. The lambda captures the rows and the message by value
    // because the caller's references are gone by then.
    QTimer::singleShot(0, this,
                       [this, given, corrected, failure]
                       {
                           // The row may have been removed, or already corrected by an earlier
                           // timer, before this one fires; either way nothing is done.
                           const auto k = static_cast<size_t>(corrected.index);
                           // A row queried twice in one pass is corrected, and told, once.
                           if (k >= m_data->products().size() || m_data->productData(k) == corrected)
                               return;
                           BvParameterCorrection::report(k, given, corrected, failure);
                           m_data->setProductData(corrected);
                       });
}

void BvQProductDataModel::onProductDataCountChanged(int)
{
    // Slopes are joined before the reset, so the views read the updated values.
    updateSlopeAngles();
    beginResetModel();
    endResetModel();
}

void BvQProductDataModel::onProductDataChanged(BvProductData pdata)
{
    // A negative index is skipped and a large one is clamped before the int cast, so it cannot
    // wrap into a valid row. The whole row is repainted, from column 0 to the status column.
    if (pdata.index >= 0 &&
        isRow(static_cast<int>(std::min<int64_t>(pdata.index, std::numeric_limits<int>::max()))))
        emit dataChanged(index(static_cast<int>(pdata.index), 0),
                         index(static_cast<int>(pdata.index), statusColumn));
}

void BvQProductDataModel::onProductBuildErrorChanged(size_t location)
{
    // Only the status icon and tooltip depend on the build error, so only that cell is repainted.
    if (location < m_data->products().size())
    {
        const QModelIndex cell = index(static_cast<int>(location), statusColumn);
        emit dataChanged(cell, cell);
    }
}
