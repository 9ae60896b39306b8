#pragma once

// Steel and section data of thickness type 0 (K70, 1.5 mm) that the closed-form references of the
// built-in beam tests use. They equal the data of the three-node beam element and of
// BvThicknessType::properties(0), so reference and model describe the same beam.
namespace BvVerification
{
namespace Steel
{
constexpr double E = 2.1e11;
constexpr double G = 80769230769.23077;
// Shear correction factor of the K70 profile.
constexpr double kappa = 0.8;
constexpr double rho = 7850.0;
constexpr double g = 9.80665;
constexpr double A = 0.00162;
constexpr double I = 3.07e-8;
constexpr double Wel = 4.32e-6;
} // namespace Steel
} // namespace BvVerification
