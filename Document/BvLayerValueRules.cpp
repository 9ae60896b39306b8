/*
 * Checks one soil or top-layer row and returns a refusal text naming the kind, row index, row
 * name, field and value, or an empty string when the value is acceptable. Refusal builds every
 * text. The per-field overloads choose the rule for one field. The whole-row overloads run the
 * fields in a fixed order and return the first refusal.
 */
#include "BvLayerValueRules.h"

#include <cmath>
#include <initializer_list>
#include <sstream>

namespace
{
// Names the row and the field of a refused value.
class Refusal
{
public:
    Refusal(const char* kind, std::size_t row, const std::string& name)
        : m_kind(kind), m_row(row), m_name(name)
    {
    }

    // Empty on success. Otherwise, for example, kind "soil", row 3, name Clay and phi 95 give:
    // soil row 3 "Clay": phi = 95 must lie strictly between 0 and 90 degrees.
    std::string unless(bool ok, const char* field, double value, const std::string& rule) const
    {
        if (ok)
            return std::string();
        std::ostringstream text;
        text << m_kind << " row " << m_row << " \"" << m_name << "\": " << field << " = " << value << " "
             << rule << ".";
        return text.str();
    }
    std::string positive(const char* field, double value) const
    {
        return unless(std::isfinite(value) && value > 0.0, field, value, "must be a positive finite number");
    }
    std::string notNegative(const char* field, double value) const
    {
        return unless(std::isfinite(value) && value >= 0.0, field, value,
                      "must be zero or a positive finite number");
    }
    std::string poisson(double nu) const
    {
        // There is no explicit finiteness test: a NaN fails both comparisons and an infinity fails
        // the upper bound, so both are refused.
        return unless(nu >= 0.0 && nu < 0.5, "Poisson's ratio", nu, "must be at least 0 and less than 0.5");
    }
    // The shear and bulk moduli of E and nu must be finite too (E near the double range).
    std::string moduli(double E, double nu) const
    {
        const double G = E / (2.0 * (1.0 + nu));
        // nu below 0.5 keeps the denominator positive, yet it can still be small. E = 1e308 with
        // nu = 0.49 divides by 0.06, and K overflows to infinity.
        const double K = E / (3.0 * (1.0 - 2.0 * nu));
        return unless(std::isfinite(G) && std::isfinite(K), "E", E,
                      "gives a non-finite shear or bulk modulus");
    }
    // E (ofE) or nu itself, then the moduli when the other one is acceptable too: a bad value of
    // the other field is that field's refusal, not this one's.
    std::string elastic(double E, double nu, bool ofE) const
    {
        const std::string own = ofE ? positive("E", E) : poisson(nu);
        if (!own.empty())
            return own;
        // With E = -1, nu = 0.3 and the Poisson field asked, nu passes but E does not, so this
        // returns empty and only the E check reports the row.
        const bool otherAcceptable = ofE ? poisson(nu).empty() : positive("E", E).empty();
        return otherAcceptable ? moduli(E, nu) : std::string();
    }

private:
    const char* m_kind;
    std::size_t m_row;
    std::string m_name;
};
} // namespace

std::string BvLayerValueRules::soilRefusal(const BvSoilMaterial& row, std::size_t index, SoilField field)
{
    const Refusal check("soil", index, row.name);
    switch (field)
    {
    case SoilField::E:
        return check.elastic(row.E, row.poisson, true);
    case SoilField::Poisson:
        return check.elastic(row.E, row.poisson, false);
    case SoilField::Rho:
        return check.notNegative("rho", row.rho);
    case SoilField::Cohesion:
        return check.notNegative("c", row.c);
    case SoilField::Phi:
        // phi exactly 0 or 90 is refused, and so is a NaN, since it fails both comparisons.
        return check.unless(row.phi > 0.0 && row.phi < 90.0, "phi", row.phi,
                            "must lie strictly between 0 and 90 degrees");
    case SoilField::Psi:
    {
        const std::string finite =
            check.unless(std::isfinite(row.psi), "psi", row.psi, "must be a finite number");
        if (!finite.empty())
            return finite;
        std::ostringstream rule;
        rule << "must not exceed phi = " << row.phi;
        // Written as a negated greater-than so that a NaN phi does not refuse psi; the phi check
        // reports that value instead.
        return check.unless(!(row.psi > row.phi), "psi", row.psi, rule.str());
    }
    }
    // Reached only for a field value outside the listed cases, which is treated as no refusal.
    return std::string();
}

std::string BvLayerValueRules::topLayerRefusal(const BvTopLayer& row, std::size_t index, TopLayerField field)
{
    const Refusal check("top-layer", index, row.name);
    switch (field)
    {
    case TopLayerField::Height:
        return check.positive("height", row.height);
    case TopLayerField::E:
        return check.elastic(row.E, row.poisson, true);
    case TopLayerField::Poisson:
        return check.elastic(row.E, row.poisson, false);
    case TopLayerField::Rho:
        return check.notNegative("rho", row.rho);
    }
    return std::string();
}

std::string BvLayerValueRules::soilRefusal(const BvSoilMaterial& row, std::size_t index)
{
    // Only the first failing field in this order is reported, so a row with bad E and bad rho
    // shows just the E refusal.
    for (SoilField field : {SoilField::E, SoilField::Poisson, SoilField::Phi, SoilField::Psi,
                            SoilField::Cohesion, SoilField::Rho})
    {
        std::string refusal = soilRefusal(row, index, field);
        if (!refusal.empty())
            return refusal;
    }
    return std::string();
}

std::string BvLayerValueRules::topLayerRefusal(const BvTopLayer& row, std::size_t index)
{
    // The same first-refusal rule applies here, with height checked before the elastic fields.
    for (TopLayerField field :
         {TopLayerField::Height, TopLayerField::E, TopLayerField::Poisson, TopLayerField::Rho})
    {
        std::string refusal = topLayerRefusal(row, index, field);
        if (!refusal.empty())
            return refusal;
    }
    return std::string();
}
