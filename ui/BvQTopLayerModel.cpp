#include "BvQTopLayerModel.h"

#include "BvDocumentData.h"
#include "BvLayerValueRules.h"

#include <algorithm>

BvQTopLayerModel::BvQTopLayerModel(BvDocumentData* data, QObject* parent)
    : BvQDocumentTableModel(data, parent)
{
    connect(data, &BvDocumentData::topLayerCountChanged, this, &BvQTopLayerModel::onTopLayerCountChanged);
    connect(data, &BvDocumentData::topLayerMaterialChanged, this,
            &BvQTopLayerModel::onTopLayerMaterialChanged);
}

BvQTopLayerModel::~BvQTopLayerModel() = default;

int BvQTopLayerModel::rowCount(const QModelIndex& parent) const
{
    return rowsUnder(parent, m_data->topLayers().size());
}

int BvQTopLayerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant BvQTopLayerModel::data(const QModelIndex& index, int role) const
{
    if (!isShown(index, role))
        return QVariant();
    const BvTopLayer& layer = m_data->topLayers()[static_cast<size_t>(index.row())];
    switch (index.column())
    {
    case 0:
        return QString::fromStdString(layer.name);
    case 1:
        return layer.height;
    case 2:
        return layer.E;
    case 3:
        return layer.poisson;
    case 4:
        return layer.rho;
    default:
        return QVariant();
    }
}

bool BvQTopLayerModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!isEdit(index, role))
        return false;
    const size_t i = static_cast<size_t>(index.row());
    BvTopLayer layer = m_data->topLayers()[i];
    if (index.column() == 0)
    {
        if (!storeText(layer.name, value))
            return false;
    }
    else
    {
        double v = 0.0;
        if (!finiteNumber(value, v))
            return false;
        double* field = nullptr;
        BvLayerValueRules::TopLayerField rule = BvLayerValueRules::TopLayerField::Rho;
        switch (index.column())
        {
        case 1:
            field = &layer.height;
            rule = BvLayerValueRules::TopLayerField::Height;
            break;
        case 2:
            field = &layer.E;
            rule = BvLayerValueRules::TopLayerField::E;
            break;
        case 3:
            field = &layer.poisson;
            rule = BvLayerValueRules::TopLayerField::Poisson;
            break;
        default:
            field = &layer.rho;
            break;
        }
        if (v == *field)
            return false;
        *field = v;
        if (!acceptable(BvLayerValueRules::topLayerRefusal(layer, i, rule)))
            return false;
    }
    m_data->setTopLayer(i, layer);
    return true;
}

QVariant BvQTopLayerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole && section >= 0 ? QVariant(section + 1) : QVariant();
    static thread_local const QStringList titles = {tr("Name"), tr("h [m]"), tr("E [N/m²]"), tr("ν [-]"),
                                                    tr("ρ [kg/m³]")};
    static thread_local const QStringList tooltips = {
        tr("Material name"), tr("Layer thickness (m). Constant along the skyline; must be > 0."),
        tr("Young's modulus (N/m²)"), tr("Poisson ratio (-), at least 0 and less than 0.5"),
        tr("Density (kg/m³)")};
    return horizontalHeader(section, role, titles, tooltips);
}

void BvQTopLayerModel::onTopLayerCountChanged(size_t)
{
    resetModel();
}

void BvQTopLayerModel::onTopLayerMaterialChanged(size_t i)
{
    if (i < m_data->topLayers().size())
        emit dataChanged(index(static_cast<int>(i), 0), index(static_cast<int>(i), 4));
}
