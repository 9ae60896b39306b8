#include "BvQTopLayerModel.h"

#include "BvDocumentData.h"

#include <algorithm>

BvQTopLayerModel::BvQTopLayerModel(BvDocumentData* data, QObject* parent)
    : BvQDocumentTableModel(
          data, {tr("Name"), tr("h [m]"), tr("E [N/m²]"), tr("ν [-]"), tr("ρ [kg/m³]")},
          {tr("Material name"), tr("Layer thickness (m). Constant along the skyline; must be > 0."),
           tr("Young's modulus (N/m²)"), tr("Poisson ratio (clamped to the open interval (-1, 0.5))"),
           tr("Density (kg/m³)")},
          parent)
{
    connect(data, &BvDocumentData::topLayerCountChanged, this, &BvQTopLayerModel::resetModel);
    connect(data, &BvDocumentData::topLayerMaterialChanged, this, &BvQTopLayerModel::rowChanged);
}

size_t BvQTopLayerModel::rows() const
{
    return m_data->topLayers().size();
}

QVariant BvQTopLayerModel::cell(size_t row, int column) const
{
    const BvTopLayer& layer = m_data->topLayers()[row];
    switch (column)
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

bool BvQTopLayerModel::storeCell(size_t row, int column, const QVariant& value)
{
    BvTopLayer layer = m_data->topLayers()[row];
    const bool changed = storeNameOrNumber(layer, column, value,
                                           [&](double& v) -> double*
                                           {
                                               switch (column)
                                               {
                                               case 1:
                                                   return v > 0.0 ? &layer.height : nullptr;
                                               case 2:
                                                   return v > 0.0 ? &layer.E : nullptr;
                                               case 3:
                                                   // Compared after clamping: typing 0.7 again over 0.499 is
                                                   // no change.
                                                   v = std::min(std::max(v, -0.999), 0.499);
                                                   return &layer.poisson;
                                               default:
                                                   return v >= 0.0 ? &layer.rho : nullptr;
                                               }
                                           });
    if (!changed)
        return false;
    m_data->setTopLayer(row, layer);
    return true;
}
