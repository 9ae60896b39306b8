#pragma once

#include <ostream>
#include <string>
#include <vector>

// The built-in simply supported beam under self-weight: the midspan moment of quadratic beams under
// mesh refinement, the moment and fibre-stress sign conventions, and the deflection curve of a
// ten-element run against q/(24 EI) (x^4 - 2 L x^3 + L^3 x) + q/(2 GAs) x (L - x).
namespace BvVerification
{
// Midspan values of one run of runSimplySupportedBeam; all zero and empty when fresh.
struct SimplySupportedResult
{
    double N = 0.0;           // axial force at midspan, element left of midspan
    double M = 0.0;           // bending moment at midspan, element left of midspan
    double Mcont = 0.0;       // bending moment at midspan, element right of midspan
    double V = 0.0;           // shear force at midspan, element left of midspan
    double sigmaTop = 0.0;    // top-fibre stress at midspan, element left of midspan
    double sigmaBottom = 0.0; // bottom-fibre stress at midspan, element left of midspan
    double uyMid = 0.0;       // vertical displacement of the midspan node
    std::vector<double> x;    // x of every node, ascending (only with the curve)
    std::vector<double> uy;   // uy of the node at the same position of x
};

// The load and stiffnesses of the simply supported beam of thickness type 0.
struct SimplySupportedSection
{
    double q = 0.0;   // self-weight line load, N/m (negative: along -y)
    double EI = 0.0;  // bending stiffness
    double GAs = 0.0; // shear stiffness with the shear correction factor
    double Wel = 0.0; // elastic section modulus
};
SimplySupportedSection simplySupportedSection();

// Closed-form Timoshenko deflection of the simply supported beam of length L at x.
double simplySupportedDeflection(const SimplySupportedSection& section, double L, double x);

// Builds and solves `elementCount` quadratic beams (even, at least 2) of the thickness type over
// the length, pinned at x = 0 and on a roller at x = length, under self-weight. Throws
// std::invalid_argument for an odd or smaller element count.
SimplySupportedResult runSimplySupportedBeam(int elementCount, int thicknessType, double length,
                                             bool withCurve);

// The deflection file: five header lines, the column line and one row x, uy, reference per point
// of the curve.
void writeDeflectionCsv(std::ostream& out, const SimplySupportedResult& result, double L,
                        const SimplySupportedSection& section);
// Where the deflection file goes: a name pattern in the temporary folder.
std::string deflectionCsvTemplate();
// Writes the deflection file to a new private file (unique name, owner-only access) in the
// temporary folder and returns its path; empty when it could not be written, leaving no file.
std::string saveDeflectionCsv(const SimplySupportedResult& result, double L,
                              const SimplySupportedSection& section);
} // namespace BvVerification
