#include "BvPardisoLU.h"

#include "BvBlasThreads.h"

#include <umfpack.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// A factorisation whose pivot ratio (smallest over largest pivot magnitude of the row-scaled
// matrix, UMFPACK's reciprocal condition estimate) falls below this is singular to working
// precision: round-off may then reach 1e-4 of the solution. Stiffness matrices with a free rigid
// body mode land between 1e-15 and 1e-12 up to about 1e5 unknowns, supported ones far above 1e-6.
// Larger singular systems can stay above it; UMFPACK's exact zero pivots are caught at any size.
const double singularPivotRatio = 1e-12;

// UMFPACK factorises the row-scaled matrix, whose entries are at most 1 in magnitude, so its largest
// pivot bounds the growth of the elimination from below. In the analyses of four sample documents it
// stays at 1 in 97 % of the factorisations and below 30 in all; unrefined solves then have
// componentwise backward errors below 2e-12, and refinement, at six times the cost of an unrefined
// solve, moves the solution by some 1e-11 relative. Growth is what lifts the backward error of LU
// above round-off, and refinement repairs it, so beyond tenfold growth a solve is refined. A small
// pivot ratio alone is no reason: a near-singular but stable factorisation gains nothing from it.
const double pivotGrowthNeedingRefinement = 10.0;
const int automaticRefinementSteps = 2;
} // namespace

// What UMFPACK keeps between calls. The stored matrix is the compressed copy of the last matrix
// given; its row-major arrays are UMFPACK's column form of the transpose, so A x = b is solved as
// the transposed system without any reordering of the input. The values are kept for the
// iterative refinement of the solves.
struct BvPardisoLU::Factors
{
    MatrixType matrix;
    void* symbolic = nullptr;
    void* numeric = nullptr;
    bool analysed = false;
    bool factorised = false;
    // Largest pivot of the row-scaled matrix in the factors held.
    double pivotGrowth = 0.0;
    double control[UMFPACK_CONTROL];
    double info[UMFPACK_INFO];

    Factors() { umfpack_di_defaults(control); }
    ~Factors()
    {
        releaseNumeric();
        releaseSymbolic();
    }
    void releaseNumeric()
    {
        factorised = false;
        if (numeric)
            umfpack_di_free_numeric(&numeric);
    }
    void releaseSymbolic()
    {
        if (symbolic)
            umfpack_di_free_symbolic(&symbolic);
    }
};

BvPardisoLU::BvPardisoLU() : m_factors(new Factors)
{
    BvBlasThreads::ensureProgramCount();
    m_iparm.setZero();
    m_iparm[7] = 2;
}

BvPardisoLU::BvPardisoLU(const MatrixType& matrix) : BvPardisoLU()
{
    compute(matrix);
}

BvPardisoLU::~BvPardisoLU() = default;

BvPardisoLU& BvPardisoLU::compute(const MatrixType& matrix)
{
    analyzePattern(matrix);
    if (m_info == Eigen::Success)
        runNumeric();
    return *this;
}

BvPardisoLU& BvPardisoLU::analyzePattern(const MatrixType& matrix)
{
    Factors& f = *m_factors;
    f.releaseNumeric();
    f.releaseSymbolic();
    f.analysed = false;
    m_isInitialized = true;
    if (!storeMatrix(matrix))
    {
        m_info = Eigen::InvalidInput;
        return *this;
    }
    m_info = Eigen::Success;
    // Without a single entry the matrix is singular, and UMFPACK cannot even take its pattern.
    if (m_size > 0 && f.matrix.nonZeros() == 0)
        m_info = Eigen::NumericalIssue;
    else if (m_size > 0)
        runSymbolic();
    f.analysed = m_info == Eigen::Success;
    return *this;
}

BvPardisoLU& BvPardisoLU::factorize(const MatrixType& matrix)
{
    Factors& f = *m_factors;
    f.releaseNumeric();
    if (!f.analysed || matrix.rows() != m_size || matrix.cols() != m_size)
    {
        m_info = Eigen::InvalidInput;
        return *this;
    }
    MatrixType compressed;
    const MatrixType* given = &matrix;
    if (!matrix.isCompressed())
    {
        compressed = matrix;
        compressed.makeCompressed();
        given = &compressed;
    }
    const Eigen::Index nnz = given->nonZeros();
    const bool samePattern =
        nnz == f.matrix.nonZeros() &&
        std::equal(given->outerIndexPtr(), given->outerIndexPtr() + m_size + 1, f.matrix.outerIndexPtr()) &&
        std::equal(given->innerIndexPtr(), given->innerIndexPtr() + nnz, f.matrix.innerIndexPtr());
    if (!samePattern)
    {
        m_info = Eigen::InvalidInput;
        return *this;
    }
    std::copy(given->valuePtr(), given->valuePtr() + nnz, f.matrix.valuePtr());
    runNumeric();
    return *this;
}

bool BvPardisoLU::holdsFactorsOf(const MatrixType& matrix) const
{
    const Factors& f = *m_factors;
    if (!f.factorised || !matrix.isCompressed() || matrix.rows() != m_size || matrix.cols() != m_size)
        return false;
    const Eigen::Index nnz = matrix.nonZeros();
    // Compared as bytes: a value that compares equal but differs in its bits (-0.0, another NaN)
    // would not give the same factors.
    return nnz == f.matrix.nonZeros() &&
           std::equal(matrix.outerIndexPtr(), matrix.outerIndexPtr() + m_size + 1,
                      f.matrix.outerIndexPtr()) &&
           std::equal(matrix.innerIndexPtr(), matrix.innerIndexPtr() + nnz, f.matrix.innerIndexPtr()) &&
           std::memcmp(matrix.valuePtr(), f.matrix.valuePtr(),
                       static_cast<std::size_t>(nnz) * sizeof(double)) == 0;
}

bool BvPardisoLU::storeMatrix(const MatrixType& matrix)
{
    m_size = matrix.rows();
    if (matrix.rows() != matrix.cols())
        return false;
    m_factors->matrix = matrix;
    m_factors->matrix.makeCompressed();
    return true;
}

void BvPardisoLU::runSymbolic()
{
    Factors& f = *m_factors;
    const int n = static_cast<int>(m_size);
    const int status = umfpack_di_symbolic(n, n, f.matrix.outerIndexPtr(), f.matrix.innerIndexPtr(),
                                           f.matrix.valuePtr(), &f.symbolic, f.control, f.info);
    if (status != UMFPACK_OK)
    {
        f.releaseSymbolic();
        m_info = Eigen::InvalidInput;
    }
}

void BvPardisoLU::runNumeric()
{
    Factors& f = *m_factors;
    m_info = Eigen::Success;
    f.factorised = true;
    if (m_size == 0)
        return;
    const int status = umfpack_di_numeric(f.matrix.outerIndexPtr(), f.matrix.innerIndexPtr(),
                                          f.matrix.valuePtr(), f.symbolic, &f.numeric, f.control, f.info);
    // UMFPACK finishes a singular factorisation with a warning; it must not be used. NaN ratios
    // (non-finite entries) fail the comparison too.
    const double ratio = f.info[UMFPACK_RCOND];
    f.pivotGrowth = f.info[UMFPACK_UMAX];
    if (status == UMFPACK_OK && ratio >= singularPivotRatio)
        return;
    f.releaseNumeric();
    m_info = (status == UMFPACK_OK || status == UMFPACK_WARNING_singular_matrix) ? Eigen::NumericalIssue
                                                                                 : Eigen::InvalidInput;
}

void BvPardisoLU::solveColumns(const double* b, double* x, Eigen::Index rows, Eigen::Index columns) const
{
    Factors& f = *m_factors;
    if (!f.factorised || rows != m_size)
    {
        std::fill(x, x + rows * columns, std::numeric_limits<double>::quiet_NaN());
        m_info = Eigen::InvalidInput;
        return;
    }
    m_info = Eigen::Success;
    if (m_size == 0)
        return;
    f.control[UMFPACK_IRSTEP] = refinementSteps();
    for (Eigen::Index c = 0; c < columns; ++c)
    {
        const double* bc = b + c * rows;
        double* xc = x + c * rows;
        // The stored arrays describe A transposed, so solving with its transpose gives A x = b.
        const int status = umfpack_di_solve(UMFPACK_At, f.matrix.outerIndexPtr(), f.matrix.innerIndexPtr(),
                                            f.matrix.valuePtr(), xc, bc, f.numeric, f.control, f.info);
        if (status != UMFPACK_OK || !std::all_of(xc, xc + rows, [](double v) { return std::isfinite(v); }))
            m_info = Eigen::NumericalIssue;
    }
}

int BvPardisoLU::refinementSteps() const
{
    if (m_iparm[7] != 0)
        return std::abs(m_iparm[7]);
    return m_factors->pivotGrowth > pivotGrowthNeedingRefinement ? automaticRefinementSteps : 0;
}
