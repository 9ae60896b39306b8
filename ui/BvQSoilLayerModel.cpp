#include "BvQSoilLayerModel.h"

#include "BvDocumentData.h"
#include "BvLayerValueRules.h"

#include <algorithm>

namespace
{
// The field of each numeric column, 1 to 6.
const BvLayerValueRules::SoilField soilFields[6] = {
    BvLayerValueRules::SoilField::E,   BvLayerValueRules::SoilField::Poisson,
    BvLayerValueRules::SoilField::Rho, BvLayerValueRules::SoilField::Cohesion,
    BvLayerValueRules::SoilField::Phi, BvLayerValueRules::SoilField::Psi};
} // namespace

BvQSoilLayerModel::BvQSoilLayerModel(BvDocumentData* data, QObject* parent)
    : BvQDocumentTableModel(data, parent)
{
    connect(data, &BvDocumentData::numLayersChanged, this, &BvQSoilLayerModel::onNumLayersChanged);
    connect(data, &BvDocumentData::soilMaterialChanged, this, &BvQSoilLayerModel::onSoilMaterialChanged);
}

BvQSoilLayerModel::~BvQSoilLayerModel() = default;

int BvQSoilLayerModel::rowCount(const QModelIndex& parent) const
{
    return rowsUnder(parent, m_data->soilMaterials().size());
}

int BvQSoilLayerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 7;
}

QVariant BvQSoilLayerModel::data(const QModelIndex& index, int role) const
{
    if (!isShown(index, role))
        return QVariant();
    const BvSoilMaterial& row = m_data->soilMaterials()[static_cast<size_t>(index.row())];
    switch (index.column())
    {
    case 0:
        return QString::fromStdString(row.name);
    case 1:
        return row.E;
    case 2:
        return row.poisson;
    case 3:
        return row.rho;
    case 4:
        return row.c;
    case 5:
        return row.phi;
    case 6:
        return row.psi;
    default:
        return QVariant();
    }
}

bool BvQSoilLayerModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!isEdit(index, role))
        return false;
    const size_t i = static_cast<size_t>(index.row());
    BvSoilMaterial row = m_data->soilMaterials()[i];
    if (index.column() == 0)
    {
        if (!storeText(row.name, value))
            return false;
    }
    else
    {
        double v = 0.0;
        if (!finiteNumber(value, v))
            return false;
        double* field = nullptr;
        switch (index.column())
        {
        case 1:
            field = &row.E;
            break;
        case 2:
            field = &row.poisson;
            break;
        case 3:
            field = &row.rho;
            break;
        case 4:
            field = &row.c;
            break;
        case 5:
            field = &row.phi;
            break;
        default:
            field = &row.psi;
            v = std::min(std::max(v, 0.0), row.phi);
            break;
        }
        if (v == *field)
            return false;
        *field = v;
        if (index.column() == 5 && row.psi > row.phi)
            row.psi = row.phi;
        if (!acceptable(BvLayerValueRules::soilRefusal(row, i, soilFields[index.column() - 1])))
            return false;
    }
    m_data->setSoilMaterial(i, row);
    return true;
}

QVariant BvQSoilLayerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
    {
        if (role != Qt::DisplayRole || section < 0)
            return QVariant();
        if (section == 0)
        {
            static thread_local const QString laying = tr("Laying");
            return laying;
        }
        return section;
    }
    static thread_local const QStringList titles = {
        tr("Name"), tr("E [N/m²]"), tr("ν [-]"), tr("ρ [kg/m³]"), tr("c [N/m²]"), tr("φ [°]"), tr("ψ [°]")};
    static thread_local const QStringList tooltips = {
        tr("Material name"),
        tr("Young's modulus (N/m²)"),
        tr("Poisson ratio (-)"),
        tr("Density (kg/m³)"),
        tr("Cohesion (N/m²)"),
        tr("Friction angle (degrees)"),
        tr("Dilation angle (degrees, automatically clamped to [0, φ])")};
    return horizontalHeader(section, role, titles, tooltips);
}

void BvQSoilLayerModel::onNumLayersChanged(int)
{
    resetModel();
}

void BvQSoilLayerModel::onSoilMaterialChanged(size_t i)
{
    if (i < m_data->soilMaterials().size())
        emit dataChanged(index(static_cast<int>(i), 0), index(static_cast<int>(i), 6));
}
