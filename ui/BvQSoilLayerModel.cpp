/*
 * Edits the document's soil materials as a table of name, stiffness, Poisson ratio, density,
 * cohesion, friction angle and dilation angle. storeCell copies the material, stores the typed
 * name or number through storeNameOrNumber, and keeps ψ within 0 and φ in both directions: a typed
 * ψ is clamped, and a lower φ pulls ψ down with it. Numeric columns must also pass
 * BvLayerValueRules for their field before the material is handed back to the document, and each
 * adjustment is written as a warning. The vertical header labels the first row Laying and numbers
 * the others by their index.
 */
#include "BvQSoilLayerModel.h"

#include "BvDocumentData.h"
#include "BvLayerValueRules.h"
#include "BvStringUtils.h"
#include "BvUserWarning.h"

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
    : BvQDocumentTableModel(data,
                            {tr("Name"), tr("E [N/m²]"), tr("ν [-]"), tr("ρ [kg/m³]"), tr("c [N/m²]"),
                             tr("φ [°]"), tr("ψ [°]")},
                            {tr("Material name"), tr("Young's modulus (N/m²)"), tr("Poisson ratio (-)"),
                             tr("Density (kg/m³)"), tr("Cohesion (N/m²)"), tr("Friction angle (degrees)"),
                             tr("Dilation angle (degrees, automatically clamped to [0, φ])")},
                            parent)
{
    // A change in the layer count rebuilds the table, while a changed material repaints only its
    // row.
    connect(data, &BvDocumentData::numLayersChanged, this, &BvQSoilLayerModel::resetModel);
    connect(data, &BvDocumentData::soilMaterialChanged, this, &BvQSoilLayerModel::rowChanged);
}

size_t BvQSoilLayerModel::rows() const
{
    return m_data->soilMaterials().size();
}

QVariant BvQSoilLayerModel::cell(size_t row, int column) const
{
    const BvSoilMaterial& material = m_data->soilMaterials()[row];
    switch (column)
    {
    case 0:
        return QString::fromStdString(material.name);
    case 1:
        return material.E;
    case 2:
        return material.poisson;
    case 3:
        return material.rho;
    case 4:
        return material.c;
    case 5:
        return material.phi;
    case 6:
        return material.psi;
    default:
        return QVariant();
    }
}

bool BvQSoilLayerModel::storeCell(size_t row, int column, const QVariant& value)
{
    BvSoilMaterial material = m_data->soilMaterials()[row];
    // Kept so a φ edit can tell whether it pulled ψ down.
    const double storedPsi = material.psi;
    double typed = 0.0;
    const bool changed = storeNameOrNumber(material, column, value,
                                           [&](double& v)
                                           {
                                               switch (column)
                                               {
                                               case 1:
                                                   return &material.E;
                                               case 2:
                                                   return &material.poisson;
                                               case 3:
                                                   return &material.rho;
                                               case 4:
                                                   return &material.c;
                                               case 5:
                                                   return &material.phi;
                                               default:
                                                   // Column 6 keeps the typed ψ and stores it clamped
                                                   // to 0 to φ. With φ = 30, a typed 35 is stored as 30
                                                   // and a typed -5 as 0.
                                                   typed = v;
                                                   v = std::min(std::max(v, 0.0), material.phi);
                                                   return &material.psi;
                                               }
                                           });
    if (!changed)
        return false;
    // A lowered φ drags ψ along: with ψ = 28, typing φ = 25 stores ψ = 25, and the warning below
    // reports it.
    if (column == 5 && material.psi > material.phi)
        material.psi = material.phi;
    // The rules see the final, clamped values. A refusal returns before setSoilMaterial, so the
    // document keeps the old material. The name column is not checked.
    if (column > 0 && !acceptable(BvLayerValueRules::soilRefusal(material, row, soilFields[column - 1])))
        return false;
    // row is used as it stands, the same number the vertical header shows for every row after the
    // first.
    const std::string soil = BvStringUtils::concat("soil row ", row, " \"", material.name, "\": ");
    if (column == 6 && typed != material.psi)
        BvUserWarning::write("Soil layers", BvStringUtils::concat(soil, "dilation angle \u03c8 = ", typed,
                                                                  "\u00b0 is outside 0\u00b0 to "
                                                                  "the friction angle \u03c6 = ",
                                                                  material.phi, "\u00b0: ", material.psi,
                                                                  "\u00b0 is used."));
    if (column == 5 && material.psi != storedPsi)
        BvUserWarning::write("Soil layers",
                             BvStringUtils::concat(soil, "friction angle \u03c6 = ", material.phi,
                                                   "\u00b0 is below the dilation angle \u03c8 = ", storedPsi,
                                                   "\u00b0: \u03c8 = ", material.psi, "\u00b0 is used."));
    m_data->setSoilMaterial(row, material);
    return true;
}

QVariant BvQSoilLayerModel::verticalHeader(int section, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (section == 0)
    {
        // Row 0 is the laying layer; every other row shows its own index, so numbering starts at
        // 1.
        static thread_local const QString laying = tr("Laying");
        return laying;
    }
    return section;
}
