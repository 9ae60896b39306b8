#include "BvPardisoLU.h"
#include "BvBlasThreads.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

// References: Eigen's dense LU with full pivoting on the same matrix, an independent algorithm and
// code path. For the well-conditioned matrices below (condition numbers below 1e3) the solutions
// agree to a relative error far below 1e-10.

namespace
{
typedef BvPardisoLU::MatrixType SpMat;

// A random sparse non-symmetric matrix: `perRow` off-diagonal entries per row in [-1, 1], and a
// diagonal of magnitude `diagonal` times the row's absolute sum (above 1: well conditioned;
// 0: no diagonal at all, so the factorisation has to pivot off the diagonal).
SpMat randomMatrix(int n, int perRow, double diagonal, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::uniform_int_distribution<int> column(0, n - 1);
    std::vector<Eigen::Triplet<double>> triplets;
    for (int i = 0; i < n; ++i)
    {
        double rowSum = 0.0;
        for (int k = 0; k < perRow; ++k)
        {
            const int j = column(rng);
            if (j == i)
                continue;
            const double v = value(rng);
            triplets.emplace_back(i, j, v);
            rowSum += std::abs(v);
        }
        if (diagonal > 0.0)
            triplets.emplace_back(i, i, (value(rng) < 0 ? -1.0 : 1.0) * diagonal * (rowSum + 1.0));
    }
    SpMat a(n, n);
    a.setFromTriplets(triplets.begin(), triplets.end());
    return a;
}

// A sparse permutation-like matrix with a zero diagonal: each row i holds 2 + i/n at column
// (i + 1) mod n and 0.5 at (i + 3) mod n, so every diagonal entry is zero but the matrix is
// non-singular (it is a dominant cyclic shift).
SpMat zeroDiagonalMatrix(int n)
{
    std::vector<Eigen::Triplet<double>> triplets;
    for (int i = 0; i < n; ++i)
    {
        triplets.emplace_back(i, (i + 1) % n, 2.0 + double(i) / n);
        triplets.emplace_back(i, (i + 3) % n, 0.5);
    }
    SpMat a(n, n);
    a.setFromTriplets(triplets.begin(), triplets.end());
    return a;
}

Eigen::MatrixXd denseSolve(const SpMat& a, const Eigen::MatrixXd& b)
{
    return Eigen::MatrixXd(a).fullPivLu().solve(b);
}

double relativeError(const Eigen::MatrixXd& x, const Eigen::MatrixXd& reference)
{
    return (x - reference).norm() / reference.norm();
}

Eigen::MatrixXd randomRhs(int n, int columns, unsigned seed)
{
    std::srand(seed);
    return Eigen::MatrixXd::Random(n, columns);
}

// A chain of n springs with random stiffness and free ends: every row sums to zero, so the matrix
// is singular in exact arithmetic while round-off leaves its last pivot tiny but not zero.
SpMat freeSpringChain(int n)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> stiffness(0.3, 3.0);
    std::vector<Eigen::Triplet<double>> triplets;
    for (int e = 0; e + 1 < n; ++e)
    {
        const double k = stiffness(rng);
        triplets.emplace_back(e, e, k);
        triplets.emplace_back(e + 1, e + 1, k);
        triplets.emplace_back(e, e + 1, -k);
        triplets.emplace_back(e + 1, e, -k);
    }
    SpMat a(n, n);
    a.setFromTriplets(triplets.begin(), triplets.end());
    return a;
}

// A supported m x m grid of springs whose stiffness spans six decades, with penalty supports
// 1e10 on one side: badly conditioned but regular, like a soil model with stiff
// inclusions and penalty fixities.
SpMat supportedContrastGrid(int m)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> exponent(0.0, 6.0);
    std::vector<Eigen::Triplet<double>> triplets;
    auto spring = [&](int p, int q)
    {
        const double k = std::pow(10.0, exponent(rng));
        triplets.emplace_back(p, p, k);
        triplets.emplace_back(q, q, k);
        triplets.emplace_back(p, q, -k);
        triplets.emplace_back(q, p, -k);
    };
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
        {
            if (i + 1 < m)
                spring(i * m + j, (i + 1) * m + j);
            if (j + 1 < m)
                spring(i * m + j, i * m + j + 1);
        }
    for (int j = 0; j < m; ++j)
        triplets.emplace_back(j, j, 1e10);
    SpMat a(m * m, m * m);
    a.setFromTriplets(triplets.begin(), triplets.end());
    return a;
}

// A non-symmetric band (couplings at distances 1, 2 and 7) whose diagonal is only 3e-3 of its
// couplings: UMFPACK accepts diagonal pivots down to 1e-3 of their column, and the elimination grows
// the entries a few thousandfold. Unrefined, a solve's componentwise backward error is near 1e-12.
SpMat pivotGrowthBand(int n)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<Eigen::Triplet<double>> triplets;
    for (int i = 0; i < n; ++i)
    {
        triplets.emplace_back(i, i, 3e-3 * (1.0 + 0.1 * value(rng)));
        for (int distance : {1, 2, 7})
            if (i + distance < n)
            {
                const double v = value(rng);
                triplets.emplace_back(i, i + distance, v);
                triplets.emplace_back(i + distance, i, v * (1.0 + 0.3 * value(rng)));
            }
    }
    SpMat a(n, n);
    a.setFromTriplets(triplets.begin(), triplets.end());
    return a;
}

// Componentwise backward error max_i |b - A x|_i / (|A| |x| + |b|)_i, summed in long double from
// the matrix entries: independent of the solver's own residuals.
double componentwiseBackwardError(const SpMat& a, const Eigen::VectorXd& x, const Eigen::VectorXd& b)
{
    long double worst = 0.0L;
    for (int i = 0; i < a.outerSize(); ++i)
    {
        long double residual = b[i];
        long double scale = std::abs(b[i]);
        for (SpMat::InnerIterator it(a, i); it; ++it)
        {
            const long double product = static_cast<long double>(it.value()) * x[it.col()];
            residual -= product;
            scale += std::abs(product);
        }
        if (scale > 0.0L)
            worst = std::max(worst, std::abs(residual) / scale);
    }
    return static_cast<double>(worst);
}

struct SolveCase
{
    std::string name;
    SpMat matrix;
};

std::vector<SolveCase> solveCases()
{
    return {
        {"single entry", randomMatrix(1, 0, 2.0, 1)},
        {"small dense-ish", randomMatrix(8, 6, 1.5, 2)},
        {"sparse 200", randomMatrix(200, 4, 1.2, 3)},
        {"sparse 1000", randomMatrix(1000, 6, 1.1, 4)},
        {"zero diagonal needs pivoting", zeroDiagonalMatrix(300)},
    };
}
} // namespace

TEST(BvPardisoLU, solvesNonSymmetricSystemsLikeDenseLu)
{
    for (const SolveCase& c : solveCases())
    {
        SCOPED_TRACE(c.name);
        const int n = int(c.matrix.rows());
        const Eigen::VectorXd b = randomRhs(n, 1, 11);
        BvPardisoLU lu;
        lu.pardisoParameterArray()[59] = 0;
        lu.compute(c.matrix);
        ASSERT_EQ(lu.info(), Eigen::Success);
        const Eigen::VectorXd x = lu.solve(b);
        ASSERT_EQ(lu.info(), Eigen::Success);
        EXPECT_LT(relativeError(x, denseSolve(c.matrix, b)), 1e-10);
        // Solving the transposed system by mistake would fail here for every non-symmetric case.
        EXPECT_LT((c.matrix * x - b).norm() / b.norm(), 1e-12);
    }
}

TEST(BvPardisoLU, solvesSeveralRightHandSidesAtOnce)
{
    const SpMat a = randomMatrix(500, 5, 1.2, 21);
    const Eigen::MatrixXd b = randomRhs(500, 4, 22);
    BvPardisoLU lu(a);
    ASSERT_EQ(lu.info(), Eigen::Success);
    const Eigen::MatrixXd x = lu.solve(b);
    ASSERT_EQ(lu.info(), Eigen::Success);
    ASSERT_EQ(x.cols(), 4);
    EXPECT_LT(relativeError(x, denseSolve(a, b)), 1e-10);
    // Each column equals the single-column solve of the same factorisation.
    const Eigen::VectorXd x2 = lu.solve(Eigen::VectorXd(b.col(2)));
    EXPECT_EQ((x.col(2) - x2).norm(), 0.0);
}

TEST(BvPardisoLU, reportsSingularMatricesAsFactorisationFailure)
{
    SpMat zeroRow = randomMatrix(50, 4, 1.5, 31);
    zeroRow.prune([](int row, int, double) { return row != 17; });

    SpMat repeatedRow = randomMatrix(40, 3, 1.5, 32);
    {
        Eigen::MatrixXd dense(repeatedRow);
        dense.row(25) = 2.0 * dense.row(3);
        repeatedRow = dense.sparseView();
    }

    SpMat withNan = randomMatrix(30, 3, 1.5, 33);
    withNan.coeffRef(4, 4) = std::numeric_limits<double>::quiet_NaN();

    const std::vector<SolveCase> cases = {
        {"zero row", zeroRow},
        {"repeated row", repeatedRow},
        {"singular to round-off", freeSpringChain(400)},
        {"all zero", SpMat(5, 5)},
        {"not a number", withNan},
    };
    for (const SolveCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BvPardisoLU lu;
        lu.compute(c.matrix);
        EXPECT_EQ(lu.info(), Eigen::NumericalIssue);
        // A solve after a failed factorisation fails too and yields no usable numbers.
        const Eigen::VectorXd x = lu.solve(Eigen::VectorXd::Ones(c.matrix.rows()));
        EXPECT_EQ(lu.info(), Eigen::InvalidInput);
        EXPECT_TRUE(x.hasNaN());
    }
}

TEST(BvPardisoLU, acceptsBadlyConditionedRegularMatrices)
{
    // Regression guard for the singularity threshold: such a matrix must not be refused.
    const SpMat a = supportedContrastGrid(30);
    const Eigen::VectorXd b = randomRhs(900, 1, 35);
    BvPardisoLU lu(a);
    ASSERT_EQ(lu.info(), Eigen::Success);
    const Eigen::VectorXd x = lu.solve(b);
    ASSERT_EQ(lu.info(), Eigen::Success);
    // Backward error at round-off level; the forward error is bounded by it times the condition.
    EXPECT_LT((a * x - b).norm() / (b.norm() + a.norm() * x.norm()), 1e-15);
    EXPECT_LT(relativeError(x, denseSolve(a, b)), 1e-4);
}

// With entry 7 at 0 a solve is refined only after a factorisation with pivot growth. Either way its
// componentwise backward error must end at round-off (a few units of 1.1e-16): after growth because
// it is refined, without growth because the factorisation is stable and refinement buys nothing.
TEST(BvPardisoLU, automaticRefinementLeavesTheBackwardErrorAtRoundOff)
{
    const std::vector<SolveCase> cases = {
        {"pivot growth", pivotGrowthBand(300)},
        {"stiffness-like, no growth", supportedContrastGrid(30)},
    };
    for (const SolveCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Eigen::VectorXd b = randomRhs(int(c.matrix.rows()), 1, 71);
        BvPardisoLU lu;
        lu.pardisoParameterArray()[7] = 0;
        lu.compute(c.matrix);
        ASSERT_EQ(lu.info(), Eigen::Success);
        const Eigen::VectorXd x = lu.solve(b);
        ASSERT_EQ(lu.info(), Eigen::Success);
        EXPECT_LT(componentwiseBackwardError(c.matrix, x, b), 1e-15);
    }
}

TEST(BvPardisoLU, refactorisesNewValuesWithTheAnalysedPattern)
{
    const SpMat first = randomMatrix(300, 5, 1.3, 41);
    SpMat second = first;
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> scale(0.5, 2.0);
    for (int k = 0; k < second.nonZeros(); ++k)
        second.valuePtr()[k] *= scale(rng);
    const Eigen::VectorXd b = randomRhs(300, 1, 43);

    BvPardisoLU lu;
    lu.analyzePattern(first);
    ASSERT_EQ(lu.info(), Eigen::Success);
    for (const SpMat* a : std::vector<const SpMat*>{&first, &second, &first})
    {
        lu.factorize(*a);
        ASSERT_EQ(lu.info(), Eigen::Success);
        const Eigen::VectorXd x = lu.solve(b);
        ASSERT_EQ(lu.info(), Eigen::Success);
        EXPECT_LT(relativeError(x, denseSolve(*a, b)), 1e-10);
    }

    // The same values given as an uncompressed matrix are accepted.
    SpMat uncompressed = second;
    uncompressed.uncompress();
    lu.factorize(uncompressed);
    ASSERT_EQ(lu.info(), Eigen::Success);
    EXPECT_LT(relativeError(lu.solve(b), denseSolve(second, b)), 1e-10);

    // A new singular value set fails, and the next good one recovers.
    SpMat singular = first;
    singular.prune([](int row, int, double) { return row != 9; });
    SpMat singularSamePattern = first;
    for (SpMat::InnerIterator it(singularSamePattern, 9); it; ++it)
        it.valueRef() = 0.0;
    lu.factorize(singularSamePattern);
    EXPECT_EQ(lu.info(), Eigen::NumericalIssue);
    lu.factorize(second);
    ASSERT_EQ(lu.info(), Eigen::Success);
    EXPECT_LT(relativeError(lu.solve(b), denseSolve(second, b)), 1e-10);

    // A different pattern is refused instead of being factorised with a stale analysis.
    lu.factorize(singular);
    EXPECT_EQ(lu.info(), Eigen::InvalidInput);
    lu.factorize(randomMatrix(300, 5, 1.3, 44));
    EXPECT_EQ(lu.info(), Eigen::InvalidInput);
    lu.factorize(randomMatrix(299, 5, 1.3, 41));
    EXPECT_EQ(lu.info(), Eigen::InvalidInput);
}

TEST(BvPardisoLU, reusedAnalysisGivesExactlyTheSolutionOfAFullComputation)
{
    // UMFPACK's symbolic analysis reads only the pattern, so a factorisation on a reused analysis
    // must be the one a fresh computation makes, to the last bit: callers rely on that when they
    // reuse the analysis within a Newton loop.
    const SpMat first = randomMatrix(400, 6, 1.3, 61);
    SpMat second = first;
    std::mt19937 rng(62);
    std::uniform_real_distribution<double> scale(0.5, 2.0);
    for (int k = 0; k < second.nonZeros(); ++k)
        second.valuePtr()[k] *= scale(rng);
    const Eigen::VectorXd b = randomRhs(400, 1, 63);

    BvPardisoLU reused;
    reused.compute(first);
    reused.factorize(second);
    ASSERT_EQ(reused.info(), Eigen::Success);
    const Eigen::VectorXd x = reused.solve(b);
    BvPardisoLU fresh(second);
    ASSERT_EQ(fresh.info(), Eigen::Success);
    const Eigen::VectorXd y = fresh.solve(b);
    EXPECT_EQ(std::memcmp(x.data(), y.data(), sizeof(double) * 400), 0);
}

TEST(BvPardisoLU, refusesMisuse)
{
    const SpMat a = randomMatrix(20, 3, 1.5, 51);

    BvPardisoLU notAnalysed;
    notAnalysed.factorize(a);
    EXPECT_EQ(notAnalysed.info(), Eigen::InvalidInput);

    BvPardisoLU onlyAnalysed;
    onlyAnalysed.analyzePattern(a);
    ASSERT_EQ(onlyAnalysed.info(), Eigen::Success);
    const Eigen::VectorXd x = onlyAnalysed.solve(Eigen::VectorXd::Ones(20));
    EXPECT_EQ(onlyAnalysed.info(), Eigen::InvalidInput);
    EXPECT_TRUE(x.hasNaN());

    BvPardisoLU nonSquare;
    nonSquare.compute(SpMat(4, 3));
    EXPECT_EQ(nonSquare.info(), Eigen::InvalidInput);

    // An empty system is trivially solved.
    BvPardisoLU empty;
    empty.compute(SpMat(0, 0));
    ASSERT_EQ(empty.info(), Eigen::Success);
    EXPECT_EQ(empty.solve(Eigen::VectorXd()).size(), 0);
    EXPECT_EQ(empty.info(), Eigen::Success);
}

// The factors count as those of a matrix only for its exact pattern and bits: one unit in the
// last place, a zero of the other sign or a failed factorisation means they are not.
TEST(BvPardisoLU, holdsFactorsOnlyOfTheBitIdenticalMatrix)
{
    const SpMat a = randomMatrix(60, 4, 2.0, 11);
    BvPardisoLU lu;
    EXPECT_FALSE(lu.holdsFactorsOf(a));
    lu.compute(a);
    ASSERT_EQ(lu.info(), Eigen::Success);
    EXPECT_TRUE(lu.holdsFactorsOf(a));
    const SpMat copy = a;
    EXPECT_TRUE(lu.holdsFactorsOf(copy));

    SpMat nudged = a;
    nudged.valuePtr()[7] = std::nextafter(nudged.valuePtr()[7], 1e300);
    EXPECT_FALSE(lu.holdsFactorsOf(nudged));

    // An explicit zero entry added as +0.0, then the same pattern holding -0.0.
    std::vector<Eigen::Triplet<double>> triplets{{0, 0, 1.0}, {0, 1, 0.0}, {1, 1, 2.0}};
    SpMat positive(2, 2);
    positive.setFromTriplets(triplets.begin(), triplets.end());
    SpMat negative = positive;
    negative.coeffRef(0, 1) = -0.0;
    BvPardisoLU small(positive);
    ASSERT_EQ(small.info(), Eigen::Success);
    EXPECT_TRUE(small.holdsFactorsOf(positive));
    EXPECT_FALSE(small.holdsFactorsOf(negative));

    // A singular matrix leaves no factors to hold.
    SpMat singular = positive;
    singular.coeffRef(1, 1) = 0.0;
    small.factorize(singular);
    ASSERT_NE(small.info(), Eigen::Success);
    EXPECT_FALSE(small.holdsFactorsOf(singular));
}

// The BLAS thread count is the program's from the first solver object on, whatever the machine;
// an explicit count stays until it is set again.
TEST(BvBlasThreads, programFixesTheCountBeforeTheFirstFactorisation)
{
    BvPardisoLU lu;
    EXPECT_EQ(BvBlasThreads::count(), BvBlasThreads::programCount);
    BvBlasThreads::setCount(2);
    BvBlasThreads::ensureProgramCount();
    // Only OpenBLAS has threads to set; without it the count is always 1.
    EXPECT_TRUE(BvBlasThreads::count() == 2 || BvBlasThreads::count() == 1);
    BvBlasThreads::setCount(BvBlasThreads::programCount);
    EXPECT_EQ(BvBlasThreads::count(), BvBlasThreads::programCount);
}
