#pragma once

#include <string>
#include <utility>
#include <vector>

// One catalogue row as the generator writes it: members in insertion order, each value already in
// its final text. Doubles are rounded to a fixed number of decimals and always keep a fraction
// ("100.0"), so the builders' readers take them as floating-point numbers and the text does not
// depend on the last bits a maths library computes; integers are written without one.
class BvCatalogueRow
{
public:
    void addText(const char* key, const std::string& value);
    // Replaces the text of a member added before; throws when there is none.
    void setText(const char* key, const std::string& value);
    // The number a member holds; throws when there is none.
    double number(const char* key) const;
    void addInt(const char* key, int value);
    // value rounded half away from zero to decimals places; trailing zeros dropped down to one.
    // Returns the double the text stands for, which is what a reader of the file gets.
    double addDouble(const char* key, double value, int decimals);
    void addIntArray(const char* key, const std::vector<int>& values);

    // The row as a JSON object indented for the catalogue file (no line end after the brace).
    std::string toJson() const;

    // The double a reader gets from value written with decimals places.
    static double rounded(double value, int decimals);
    // The text addDouble writes.
    static std::string formatted(double value, int decimals);

private:
    std::vector<std::pair<std::string, std::string>> m_members;
};
