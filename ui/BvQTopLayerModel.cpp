/*
 * Shows the document's top layers as a five-column table (name, h, E, ν, ρ) for the shared
 * table-model base. cell reads one field of a layer by column. storeCell edits a copy of the
 * layer, checks the changed number against the layer rules and hands the whole layer back to the
 * document. The document's signals drive the refreshes: a changed layer count resets the model,
 * and a changed material goes to rowChanged.
 */
#include "BvQTopLayerModel.h"

#include "BvDocumentData.h"
#include "BvLayerValueRules.h"

#include <algorithm>

BvQTopLayerModel::BvQTopLayerModel(BvDocumentData* data, QObject* parent)
    : BvQDocumentTableModel(data, {tr("Name"), tr("h [m]"), tr("E [N/m²]"), tr("ν [-]"), tr("ρ [kg/m³]")},
                            {tr("Material name"),
                             tr("Layer thickness (m). Constant along the skyline; must be > 0."),
                             tr("Young's modulus (N/m²)"),
                             tr("Poisson ratio (-), at least 0 and less than 0.5"), tr("Density (kg/m³)")},
                            parent)
{
    // A change in the layer count resets the whole model because rows appear or vanish, while a
    // material change concerns a row that is already shown.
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
    // The layer is a copy, so a refused or unchanged value leaves the document untouched, and
    // setTopLayer receives the whole layer only after the check.
    BvTopLayer layer = m_data->topLayers()[row];
    // Rho is the starting rule because the lambda's default branch (column 4) sets none. Columns 1
    // to 3 set their own rule; for example, column 3 picks Poisson and points at layer.poisson.
    BvLayerValueRules::TopLayerField rule = BvLayerValueRules::TopLayerField::Rho;
    const bool changed = storeNameOrNumber(layer, column, value,
                                           [&](double&) -> double*
                                           {
                                               switch (column)
                                               {
                                               case 1:
                                                   rule = BvLayerValueRules::TopLayerField::Height;
                                                   return &layer.height;
                                               case 2:
                                                   rule = BvLayerValueRules::TopLayerField::E;
                                                   return &layer.E;
                                               case 3:
                                                   rule = BvLayerValueRules::TopLayerField::Poisson;
                                                   return &layer.poisson;
                                               default:
                                                   return &layer.rho;
                                               }
                                           });
    if (!changed)
        return false;
    // Column 0 is the name, which has no value rule to check.
    if (column > 0 && !acceptable(BvLayerValueRules::topLayerRefusal(layer, row, rule)))
        return false;
    m_data->setTopLayer(row, layer);
    return true;
}
