#pragma once

#include "BvSoilMaterial.h"
#include "BvTopLayer.h"

#include <cstddef>
#include <string>

// The values a soil or top-layer row must hold for the analysis. One rule set serves the tables,
// which refuse a value as it is typed, and the model build, the last guard for rows read from a file.
// A refusal names the row and the field, e.g.
//   soil row 1 "Soil layer 1": E = -5 must be a positive finite number.
// Rules: E > 0 (with finite shear and bulk moduli), 0 <= nu < 0.5, rho >= 0, c >= 0,
// 0 < phi < 90 degrees, psi <= phi, top-layer height > 0; every value finite.
class BvLayerValueRules
{
public:
    BvLayerValueRules() = delete;

    enum class SoilField
    {
        E,
        Poisson,
        Rho,
        Cohesion,
        Phi,
        Psi
    };
    enum class TopLayerField
    {
        Height,
        E,
        Poisson,
        Rho
    };

    // Empty when the field of the row (index: its place in the document's list) is acceptable.
    static std::string soilRefusal(const BvSoilMaterial& row, std::size_t index, SoilField field);
    static std::string topLayerRefusal(const BvTopLayer& row, std::size_t index, TopLayerField field);
    // The first refusal of the whole row; empty when every field is acceptable.
    static std::string soilRefusal(const BvSoilMaterial& row, std::size_t index);
    static std::string topLayerRefusal(const BvTopLayer& row, std::size_t index);
};
