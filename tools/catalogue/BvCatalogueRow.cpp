/*
 * Keeps a row's members as key/text pairs in insertion order and writes them out as one indented
 * JSON object. Every double goes through scaledInteger, which multiplies by an exact power of ten
 * and rounds to a 64-bit integer. formatted builds its digits from that integer and rounded
 * divides it back, so the written text and the returned double always agree. number reads a
 * member's text back with std::stod.
 */
#include "BvCatalogueRow.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace
{
double powerOfTen(int decimals)
{
    // Powers 10^0 to 10^9 are all exact doubles, so the scaling adds no error of its own.
    static const double powers[] = {1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals < 0 || decimals > 9)
        throw std::runtime_error("catalogue decimals out of range");
    return powers[decimals];
}

int64_t scaledInteger(double value, int decimals)
{
    const double scaled = value * powerOfTen(decimals);
    // The 1e15 bound keeps the result well inside int64_t and below 2^53, where every integer is
    // an exact double.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15)
        throw std::runtime_error("catalogue value out of range");
    // std::llround rounds halves away from zero, so 2.5 at 0 decimals gives 3 and -2.5 gives -3.
    return std::llround(scaled);
}
} // namespace

void BvCatalogueRow::addText(const char* key, const std::string& value)
{
    m_members.emplace_back(key, "\"" + value + "\"");
}

void BvCatalogueRow::setText(const char* key, const std::string& value)
{
    for (auto& member : m_members)
        if (member.first == key)
        {
            member.second = "\"" + value + "\"";
            return;
        }
    throw std::runtime_error(std::string("no member ") + key);
}

double BvCatalogueRow::number(const char* key) const
{
    for (const auto& member : m_members)
        if (member.first == key)
            return std::stod(member.second);
    throw std::runtime_error(std::string("no member ") + key);
}

void BvCatalogueRow::addInt(const char* key, int value)
{
    m_members.emplace_back(key, std::to_string(value));
}

double BvCatalogueRow::addDouble(const char* key, double value, int decimals)
{
    m_members.emplace_back(key, formatted(value, decimals));
    return rounded(value, decimals);
}

void BvCatalogueRow::addIntArray(const char* key, const std::vector<int>& values)
{
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + std::to_string(values[i]);
    m_members.emplace_back(key, text + "]");
}

std::string BvCatalogueRow::toJson() const
{
    std::string text = "  {\n";
    // A comma follows every member but the last, and an empty row gives "  {\n  }".
    for (size_t i = 0; i < m_members.size(); ++i)
        text += "    \"" + m_members[i].first + "\": " + m_members[i].second +
                (i + 1 < m_members.size() ? ",\n" : "\n");
    return text + "  }";
}

double BvCatalogueRow::rounded(double value, int decimals)
{
    // An exact integer divided by an exact power of ten: the correctly rounded double of the text.
    return static_cast<double>(scaledInteger(value, decimals)) / powerOfTen(decimals);
}

std::string BvCatalogueRow::formatted(double value, int decimals)
{
    const int64_t scaled = scaledInteger(value, decimals);
    const bool negative = scaled < 0;
    // Negating here cannot overflow, because the value is at most 1e15.
    std::string digits = std::to_string(negative ? -scaled : scaled);
    // Pads so that at least one whole digit remains: -0.05 at 3 decimals gives -50, digits "50"
    // padded to "0050", whole "0", fraction "050" trimmed to "05", text "-0.05".
    if (digits.size() <= static_cast<size_t>(decimals))
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    std::string fraction = digits.substr(digits.size() - static_cast<size_t>(decimals));
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    // With 0 decimals the fraction is empty, so 7 is written as "7.0".
    if (fraction.empty())
        fraction = "0";
    return (negative ? "-" : "") + whole + "." + fraction;
}
