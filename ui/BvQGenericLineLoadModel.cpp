#include "BvQGenericLineLoadModel.h"

#include "BvDocumentData.h"
#include "BvLoadShapes.h"

#include <algorithm>

BvQGenericLineLoadModel::BvQGenericLineLoadModel(BvDocumentData* data, QObject* parent)
    : BvQDocumentTableModel(data, parent)
{
    connect(data, &BvDocumentData::lineLoadPointAdded, this, &BvQGenericLineLoadModel::onLineLoadPointAdded);
    connect(data, &BvDocumentData::lineLoadPointRemoved, this,
            &BvQGenericLineLoadModel::onLineLoadPointRemoved);
    connect(data, &BvDocumentData::lineLoadPointChanged, this,
            &BvQGenericLineLoadModel::onLineLoadPointChanged);
    connect(data, &BvDocumentData::lineLoadReset, this, [this] { resetModel(); });
}

BvQGenericLineLoadModel::~BvQGenericLineLoadModel() = default;

int BvQGenericLineLoadModel::rowCount(const QModelIndex& parent) const
{
    return rowsUnder(parent, m_data->lineLoadPointCount());
}

int BvQGenericLineLoadModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant BvQGenericLineLoadModel::data(const QModelIndex& index, int role) const
{
    if (!isShown(index, role))
        return QVariant();
    const BvLineLoadPoint& load = m_data->lineLoad().points[static_cast<size_t>(index.row())];
    switch (index.column())
    {
    case 0:
        return load.x;
    case 1:
        return load.P;
    default:
        return load.width;
    }
}

bool BvQGenericLineLoadModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    double v = 0.0;
    if (!isEdit(index, role) || !finiteNumber(value, v))
        return false;
    const size_t i = static_cast<size_t>(index.row());
    BvLineLoadPoint load = m_data->lineLoad().points[i];
    double* field = &load.P;
    if (index.column() == 0)
    {
        v = clampToWidth(v, currentSkylineWidth());
        field = &load.x;
    }
    else if (index.column() == 2)
    {
        v = std::max(v, 1e-6);
        field = &load.width;
    }
    if (v == *field)
        return false;
    *field = v;
    m_data->setLineLoadPoint(i, load);
    return true;
}

QVariant BvQGenericLineLoadModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole && section >= 0 ? QVariant(section + 1) : QVariant();
    static thread_local const QStringList titles = {tr("x [m]"), tr("P [N/m]"), tr("width [m]")};
    static thread_local const QStringList tooltips = {
        tr("Centre position along the global x-axis, measured from the leftmost edge of the model"),
        tr("Line-load value [N/m]. Sign convention: P > 0 ⇒ downward (-Y, gravity-like surcharge); P < 0 ⇒ "
           "upward (uplift)."),
        tr("In-plane spreading width [m]. The FEM applies σ = P/width over [x - width/2, x + width/2]. Must "
           "be strictly positive.")};
    return horizontalHeader(section, role, titles, tooltips);
}

void BvQGenericLineLoadModel::onLineLoadPointAdded(size_t)
{
    resetModel();
}

void BvQGenericLineLoadModel::onLineLoadPointRemoved(size_t)
{
    resetModel();
}

void BvQGenericLineLoadModel::onLineLoadPointChanged(size_t i)
{
    if (i < m_data->lineLoadPointCount())
        emit dataChanged(index(static_cast<int>(i), 0), index(static_cast<int>(i), 2));
}
