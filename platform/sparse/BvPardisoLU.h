#pragma once

#include <Eigen/SparseCore>
#include <memory>

// Sparse LU solver with the interface of Eigen's PardisoLU for real non-symmetric matrices
// (PARDISO matrix type 11), computed by SuiteSparse UMFPACK. Every failure, a singular matrix
// included, is reported through info(); pivots are never perturbed and rank is never truncated.
//
// Parameter array: entry 7 bounds the iterative refinement of a solve. A value n other than 0
// allows up to |n| steps on every solve (default 2). With 0, as PARDISO refines only after
// perturbing pivots, a solve is refined (up to two steps) only when its factorisation showed pivot
// growth, which lifts the backward error of an unrefined solve above round-off; otherwise not at
// all. The other entries are accepted and have no effect (UMFPACK always works in core with its
// own ordering).
class BvPardisoLU : public Eigen::SparseSolverBase<BvPardisoLU>
{
    typedef Eigen::SparseSolverBase<BvPardisoLU> Base;

public:
    typedef Eigen::SparseMatrix<double, Eigen::RowMajor, int> MatrixType;
    typedef double Scalar;
    typedef double RealScalar;
    typedef int StorageIndex;
    typedef Eigen::Array<int, 64, 1, Eigen::DontAlign> ParameterType;
    enum
    {
        ColsAtCompileTime = Eigen::Dynamic,
        MaxColsAtCompileTime = Eigen::Dynamic
    };

    BvPardisoLU();
    explicit BvPardisoLU(const MatrixType& matrix);
    ~BvPardisoLU();

    Eigen::Index rows() const { return m_size; }
    Eigen::Index cols() const { return m_size; }

    // Success, NumericalIssue (singular or numerically singular matrix, non-finite values) or
    // InvalidInput (not square, pattern changed since analyzePattern, no factorisation, UMFPACK
    // error). Reflects the last compute, analyzePattern, factorize or solve.
    Eigen::ComputationInfo info() const { return m_info; }

    ParameterType& pardisoParameterArray() { return m_iparm; }

    // Symbolic analysis and numerical factorisation together.
    BvPardisoLU& compute(const MatrixType& matrix);
    // Symbolic analysis only; factorize() may then be called for any matrix of the same pattern.
    BvPardisoLU& analyzePattern(const MatrixType& matrix);
    // Numerical factorisation reusing the last symbolic analysis; the pattern (outer and inner
    // indices) must equal the analysed one, else info() is InvalidInput.
    BvPardisoLU& factorize(const MatrixType& matrix);

    // True when the factors held are those of this very matrix: the last factorisation succeeded
    // and the matrix has its pattern and bit for bit its values. Factorising it again would give
    // the same factors, so a caller may solve with them instead.
    bool holdsFactorsOf(const MatrixType& matrix) const;

    // Dense right-hand sides of any column count; called through solve().
    template <typename Rhs, typename Dest>
    void _solve_impl(const Eigen::MatrixBase<Rhs>& b, Eigen::MatrixBase<Dest>& dest) const
    {
        // UMFPACK reads and writes contiguous column-major columns; the copies cost O(n) per column,
        // far below the triangular solves.
        const Eigen::MatrixXd rhs = b;
        Eigen::MatrixXd x(rhs.rows(), rhs.cols());
        solveColumns(rhs.data(), x.data(), rhs.rows(), rhs.cols());
        dest = x;
    }
    using Base::_solve_impl;

private:
    struct Factors;

    void solveColumns(const double* b, double* x, Eigen::Index rows, Eigen::Index columns) const;
    bool storeMatrix(const MatrixType& matrix);
    void runSymbolic();
    void runNumeric();
    int refinementSteps() const;

    ParameterType m_iparm;
    Eigen::Index m_size = 0;
    mutable Eigen::ComputationInfo m_info = Eigen::InvalidInput;
    std::unique_ptr<Factors> m_factors;
};
