#include "BvEdgeLoadWeights.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Piece = BvEdgeLoadWeights::Piece;

// Plan integrals of a piece over [a, b] inside it, by hand: q is linear, so the mean times the length
// and, for the first moment, the integral of x q(x).
double pieceTotal(const Piece& p, double a, double b)
{
    const auto q = [&](double x) { return p.q0 + (p.q1 - p.q0) * (x - p.x0) / (p.x1 - p.x0); };
    return 0.5 * (q(a) + q(b)) * (b - a);
}

double pieceMoment(const Piece& p, double a, double b)
{
    const double s = (p.q1 - p.q0) / (p.x1 - p.x0);
    const double c = p.q0 - s * p.x0; // q = c + s x
    return c * (b * b - a * a) / 2.0 + s * (b * b * b - a * a * a) / 3.0;
}
} // namespace

// The nodal weights of one edge against the closed-form resultant and first moment of the covered
// part of the load, for straight and curved (off-centre midside) edges in both orientations.
TEST(BvEdgeLoadWeights_integrate, resultantAndMomentOfTheCoveredPart)
{
    struct Case
    {
        const char* name;
        double xA, xB, xMid;
        Piece piece;
        double from, to; // the covered part, by hand
    } cases[] = {
        {"uniform over the whole edge", 0.0, 2.0, 1.0, {-1.0, 3.0, 5.0, 5.0}, 0.0, 2.0},
        {"narrower than the edge", 0.0, 2.0, 1.0, {0.7, 1.1, 5.0, 5.0}, 0.7, 1.1},
        {"ends inside the edge", 0.0, 2.0, 1.0, {-3.0, 0.3, 4.0, 8.0}, 0.0, 0.3},
        {"starts inside the edge", 0.0, 2.0, 1.0, {1.6, 9.0, 2.0, -6.0}, 1.6, 2.0},
        {"reversed edge", 2.0, 0.0, 1.0, {0.5, 1.5, 1.0, 7.0}, 0.5, 1.5},
        {"midside off centre", 0.0, 2.0, 0.7, {0.2, 1.9, 3.0, 1.0}, 0.2, 1.9},
        {"reversed, midside off centre", 4.0, 1.0, 2.9, {0.0, 3.3, 1.0, 11.0}, 1.0, 3.3},
        {"midside at the quarter point", 0.0, 2.0, 0.5, {0.1, 0.4, 2.0, 2.0}, 0.1, 0.4},
        {"far from the origin", 1000.0, 1000.73, 1000.365, {1000.1, 1000.5, 1.0, 1.0}, 1000.1, 1000.5},
    };
    for (const Case& c : cases)
    {
        const BvEdgeLoadWeights::Weights w = BvEdgeLoadWeights::integrate(c.xA, c.xB, c.xMid, {c.piece});
        const double total = pieceTotal(c.piece, c.from, c.to);
        const double moment = pieceMoment(c.piece, c.from, c.to);
        const double scale = std::abs(c.piece.q0) + std::abs(c.piece.q1);
        EXPECT_NEAR(w[0] + w[1] + w[2], total, 1e-12 * scale) << c.name;
        EXPECT_NEAR(w[0] * c.xA + w[1] * c.xB + w[2] * c.xMid, moment, 1e-12 * scale * 1000.0) << c.name;
    }
}

// A uniform load over a whole straight edge gives the textbook consistent forces L/6, L/6, 2L/3.
TEST(BvEdgeLoadWeights_integrate, wholeEdgeGivesTheTextbookShares)
{
    const BvEdgeLoadWeights::Weights w = BvEdgeLoadWeights::integrate(1.0, 4.0, 2.5, {{0.0, 5.0, 2.0, 2.0}});
    EXPECT_NEAR(w[0], 1.0, 1e-14);
    EXPECT_NEAR(w[1], 1.0, 1e-14);
    EXPECT_NEAR(w[2], 4.0, 1e-14);
}

// Several pieces over one edge (a profile with a kink and a gap inside it) add up piece by piece;
// a vertical edge has no plan width and takes nothing; a folded edge is refused.
TEST(BvEdgeLoadWeights_integrate, piecesAddAndDegenerateEdges)
{
    const std::vector<Piece> kinked = {{0.0, 0.5, 0.0, 10.0}, {0.5, 1.0, 10.0, 4.0}, {1.5, 1.8, 3.0, 3.0}};
    const BvEdgeLoadWeights::Weights w = BvEdgeLoadWeights::integrate(0.0, 2.0, 1.0, kinked);
    double total = 0.0, moment = 0.0;
    for (const Piece& p : kinked)
    {
        total += pieceTotal(p, p.x0, p.x1);
        moment += pieceMoment(p, p.x0, p.x1);
    }
    EXPECT_NEAR(w[0] + w[1] + w[2], total, 1e-13);
    EXPECT_NEAR(w[1] * 2.0 + w[2] * 1.0, moment, 1e-13);

    const BvEdgeLoadWeights::Weights vertical =
        BvEdgeLoadWeights::integrate(3.0, 3.0, 3.0, {{0.0, 5.0, 1.0, 1.0}});
    EXPECT_EQ(vertical[0] + vertical[1] + vertical[2], 0.0);
    EXPECT_THROW(BvEdgeLoadWeights::integrate(0.0, 2.0, 0.2, {{0.0, 2.0, 1.0, 1.0}}), std::invalid_argument);
}

TEST(BvEdgeLoadWeights_coveredLength, overlapOfTheWindowWithThePlan)
{
    EXPECT_DOUBLE_EQ(BvEdgeLoadWeights::coveredLength(0.0, 1.0, 0.2, 0.6), 0.4);
    EXPECT_DOUBLE_EQ(BvEdgeLoadWeights::coveredLength(1.0, 0.0, -1.0, 0.25), 0.25);
    EXPECT_EQ(BvEdgeLoadWeights::coveredLength(0.0, 1.0, 1.0, 2.0), 0.0);
    EXPECT_EQ(BvEdgeLoadWeights::coveredLength(0.0, 1.0, 3.0, 4.0), 0.0);
}
