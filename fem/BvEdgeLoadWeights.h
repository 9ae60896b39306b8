#pragma once

#include <array>
#include <vector>

// Consistent nodal weights of a quadratic edge (end a, end b, midside m) under a load given per
// metre of plan length (along x) and piecewise linear in x:
//   w_i = integral of N_i(xi) q(x(xi)) x'(xi) dxi over the part of the edge each piece covers,
// with N_a = xi (xi - 1) / 2, N_b = xi (xi + 1) / 2, N_m = 1 - xi^2 and the isoparametric
// x(xi) = N_a x_a + N_b x_b + N_m x_m. The covered part is found by inverting x(xi), and each part
// is integrated by three-point Gauss on its own xi interval, exact for these integrands of degree 5.
// So sum w_i is the integral of q over the covered plan length and sum w_i x_i its first moment,
// whatever the edge's length or where the load starts and ends.
class BvEdgeLoadWeights
{
public:
    // q runs linearly from q0 at x0 to q1 at x1 (x0 < x1) and is 0 elsewhere.
    struct Piece
    {
        double x0;
        double x1;
        double q0;
        double q1;
    };
    // End a, end b, midside.
    using Weights = std::array<double, 3>;

    BvEdgeLoadWeights() = delete;

    // The weights of the pieces on the edge with node abscissae xA, xB, xMid [m]. An edge without
    // plan width (vertical) takes nothing: all zeros. Throws std::invalid_argument when the midside
    // lies outside the middle half of the edge's plan projection, where x(xi) turns back and the
    // edge would cover part of its plan twice.
    static Weights integrate(double xA, double xB, double xMid, const std::vector<Piece>& pieces);

    // The plan length of the edge with end abscissae xA, xB inside [x0, x1]; 0 when they do not overlap.
    static double coveredLength(double xA, double xB, double x0, double x1);
};
