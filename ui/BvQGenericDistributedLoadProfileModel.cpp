#include "BvQGenericDistributedLoadProfileModel.h"

#include "BvDocumentData.h"
#include "BvLoadShapes.h"

BvQGenericDistributedLoadProfileModel::BvQGenericDistributedLoadProfileModel(BvDocumentData* data,
                                                                             QObject* parent)
    : BvQDocumentTableModel(data, parent)
{
    connect(data, &BvDocumentData::distributedProfilePointAdded, this,
            &BvQGenericDistributedLoadProfileModel::onDistributedProfilePointAdded);
    connect(data, &BvDocumentData::distributedProfilePointRemoved, this,
            &BvQGenericDistributedLoadProfileModel::onDistributedProfilePointRemoved);
    connect(data, &BvDocumentData::distributedProfilePointChanged, this,
            &BvQGenericDistributedLoadProfileModel::onDistributedProfilePointChanged);
    connect(data, &BvDocumentData::distributedProfileReset, this, [this] { resetModel(); });
}

BvQGenericDistributedLoadProfileModel::~BvQGenericDistributedLoadProfileModel() = default;

int BvQGenericDistributedLoadProfileModel::rowCount(const QModelIndex& parent) const
{
    return rowsUnder(parent, m_data->distributedProfilePointCount());
}

int BvQGenericDistributedLoadProfileModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant BvQGenericDistributedLoadProfileModel::data(const QModelIndex& index, int role) const
{
    if (!isShown(index, role))
        return QVariant();
    const BvDistributedProfilePoint& point =
        m_data->distributedLoad().points[static_cast<size_t>(index.row())];
    return index.column() == 0 ? point.x : point.sigma;
}

bool BvQGenericDistributedLoadProfileModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    double v = 0.0;
    if (!isEdit(index, role) || !finiteNumber(value, v))
        return false;
    const size_t i = static_cast<size_t>(index.row());
    BvDistributedProfilePoint point = m_data->distributedLoad().points[i];
    double& field = index.column() == 0 ? point.x : point.sigma;
    // A single point is a uniform load, whose abscissa does not matter.
    if (index.column() == 0 && m_data->distributedProfilePointCount() >= 2)
        v = clampToWidth(v, currentSkylineWidth());
    if (v == field)
        return false;
    field = v;
    m_data->setDistributedProfilePoint(i, point);
    return true;
}

QVariant BvQGenericDistributedLoadProfileModel::headerData(int section, Qt::Orientation orientation,
                                                           int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole && section >= 0 ? QVariant(section + 1) : QVariant();
    static thread_local const QStringList titles = {tr("x [m]"), tr("σ [Pa]")};
    static thread_local const QStringList tooltips = {
        tr("Abscissa from the leftmost edge of the model [m]"),
        tr("Pressure magnitude [Pa = N/m²]. Positive = downward (along -Y, gravity direction). Negative = "
           "uplift (along +Y).")};
    return horizontalHeader(section, role, titles, tooltips);
}

void BvQGenericDistributedLoadProfileModel::onDistributedProfilePointAdded(size_t)
{
    resetModel();
}

void BvQGenericDistributedLoadProfileModel::onDistributedProfilePointRemoved(size_t)
{
    resetModel();
}

void BvQGenericDistributedLoadProfileModel::onDistributedProfilePointChanged(size_t i)
{
    if (i < m_data->distributedProfilePointCount())
        emit dataChanged(index(static_cast<int>(i), 0), index(static_cast<int>(i), 1));
}
