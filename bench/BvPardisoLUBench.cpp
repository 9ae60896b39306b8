// Compares the PARDISO-shaped solver layer with bare UMFPACK calls on 2D model problems of about
// 100k unknowns: full factorisation, refactorisation with a reused analysis, and one solve, with the
// default refinement (entry 7 = 2, bare UMFPACK's default too) and with entry 7 = 0, which refines
// only after pivot growth (against bare UMFPACK without refinement).
// Each figure is the best of several alternating runs, in seconds. Run it on a quiet machine;
// both run the BLAS with the program's fixed thread count, which the layer sets.

#include "BvAllocatorSettings.h"
#include "BvPardisoLU.h"

#include <umfpack.h>

#include <Eigen/SparseCore>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
typedef BvPardisoLU::MatrixType RowMatrix;
typedef Eigen::SparseMatrix<double, Eigen::ColMajor, int> ColMatrix;

const int repeats = 5;

double seconds(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Best times of the bare calls and of the layer; the two are run alternately so that a change
// of machine load hits both alike.
struct Figures
{
    double bare = 1e300;
    double layer = 1e300;
    void add(double bareSeconds, double layerSeconds)
    {
        bare = std::min(bare, bareSeconds);
        layer = std::min(layer, layerSeconds);
    }
};

// Five-point convection-diffusion operator on an m x m grid with Dirichlet boundary: a
// non-symmetric matrix with the pattern of the Laplacian.
RowMatrix convectionDiffusion(int m)
{
    std::vector<Eigen::Triplet<double>> t;
    const double h = 1.0 / (m + 1), c = 20.0 * h / 2.0;
    auto id = [m](int i, int j) { return i * m + j; };
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
        {
            const int p = id(i, j);
            t.emplace_back(p, p, 4.0);
            if (i > 0)
                t.emplace_back(p, id(i - 1, j), -1.0 - c);
            if (i + 1 < m)
                t.emplace_back(p, id(i + 1, j), -1.0 + c);
            if (j > 0)
                t.emplace_back(p, id(i, j - 1), -1.0 - 0.5 * c);
            if (j + 1 < m)
                t.emplace_back(p, id(i, j + 1), -1.0 + 0.5 * c);
        }
    RowMatrix a(m * m, m * m);
    a.setFromTriplets(t.begin(), t.end());
    return a;
}

// Two unknowns per node of an m x m node grid coupled like bilinear plane elements (3 x 3 node
// blocks, 18 entries per row), with a non-symmetric perturbation and one clamped side: the pattern
// and size of a small plane-strain stiffness matrix.
RowMatrix planeElementLike(int m)
{
    std::vector<Eigen::Triplet<double>> t;
    auto dof = [m](int i, int j, int d) { return 2 * (i * m + j) + d; };
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            for (int d = 0; d < 2; ++d)
            {
                const int r = dof(i, j, d);
                for (int di = -1; di <= 1; ++di)
                    for (int dj = -1; dj <= 1; ++dj)
                    {
                        const int ii = i + di, jj = j + dj;
                        if (ii < 0 || ii >= m || jj < 0 || jj >= m)
                            continue;
                        for (int e = 0; e < 2; ++e)
                        {
                            const int c = dof(ii, jj, e);
                            double v = (di == 0 && dj == 0) ? (d == e ? 8.0 : 0.5) : (d == e ? -1.0 : -0.25);
                            v += 0.01 * (di + 2 * dj) * (d + 1);
                            t.emplace_back(r, c, v);
                        }
                    }
                if (i == 0)
                    t.emplace_back(r, r, 1e4);
            }
    RowMatrix a(2 * m * m, 2 * m * m);
    a.setFromTriplets(t.begin(), t.end());
    return a;
}

// Bare UMFPACK on the column-compressed matrix, the usual way to call it.
struct BareUmfpack
{
    const ColMatrix& a;
    double control[UMFPACK_CONTROL];
    double info[UMFPACK_INFO];
    void* symbolic = nullptr;
    void* numeric = nullptr;

    explicit BareUmfpack(const ColMatrix& matrix) : a(matrix) { umfpack_di_defaults(control); }
    ~BareUmfpack() { release(); }
    void release()
    {
        if (numeric)
            umfpack_di_free_numeric(&numeric);
        if (symbolic)
            umfpack_di_free_symbolic(&symbolic);
    }
    void analyse()
    {
        release();
        const int n = int(a.rows());
        umfpack_di_symbolic(n, n, a.outerIndexPtr(), a.innerIndexPtr(), a.valuePtr(), &symbolic, control,
                            info);
    }
    void factorise()
    {
        if (numeric)
            umfpack_di_free_numeric(&numeric);
        umfpack_di_numeric(a.outerIndexPtr(), a.innerIndexPtr(), a.valuePtr(), symbolic, &numeric, control,
                           info);
    }
    void solve(const Eigen::VectorXd& b, Eigen::VectorXd& x, int refinementSteps)
    {
        control[UMFPACK_IRSTEP] = refinementSteps;
        umfpack_di_solve(UMFPACK_A, a.outerIndexPtr(), a.innerIndexPtr(), a.valuePtr(), x.data(), b.data(),
                         numeric, control, info);
    }
};

void run(const std::string& name, const RowMatrix& a)
{
    const ColMatrix ac = a;
    const Eigen::VectorXd b = Eigen::VectorXd::Ones(a.rows());
    std::printf("\n%s: n = %ld, nnz = %ld\n", name.c_str(), long(a.rows()), long(a.nonZeros()));

    BareUmfpack bare(ac);
    BvPardisoLU lu;
    Eigen::VectorXd xBare(a.rows()), xBareUnrefined(a.rows()), xLayer, xLayerAutomatic;
    Figures full, refactor, solve, automaticSolve;
    for (int r = 0; r < repeats; ++r)
    {
        full.add(seconds(
                     [&]
                     {
                         bare.analyse();
                         bare.factorise();
                     }),
                 seconds([&] { lu.compute(a); }));
        refactor.add(seconds([&] { bare.factorise(); }), seconds([&] { lu.factorize(a); }));
        solve.add(seconds([&] { bare.solve(b, xBare, 2); }), seconds([&] { xLayer = lu.solve(b); }));
        // Entry 7 at 0 refines only after pivot growth: as fast as bare UMFPACK without refinement
        // where the factors show none, as slow as the refined solve where they do.
        lu.pardisoParameterArray()[7] = 0;
        automaticSolve.add(seconds([&] { bare.solve(b, xBareUnrefined, 0); }),
                           seconds([&] { xLayerAutomatic = lu.solve(b); }));
        lu.pardisoParameterArray()[7] = 2;
    }
    const bool ok = lu.info() == Eigen::Success;

    std::printf("  nnz(L) + nnz(U) of bare UMFPACK: %.3g\n", bare.info[UMFPACK_LNZ] + bare.info[UMFPACK_UNZ]);
    std::printf("  %-38s %10s %10s %8s\n", "", "bare", "layer", "ratio");
    auto row = [](const char* what, const Figures& f)
    { std::printf("  %-38s %10.4f %10.4f %8.3f\n", what, f.bare, f.layer, f.layer / f.bare); };
    row("analyse + factorise (compute) [s]", full);
    row("factorise, analysis reused [s]", refactor);
    row("solve, one right-hand side [s]", solve);
    row("solve, entry 7 = 0 (bare: none) [s]", automaticSolve);
    auto residual = [&](const Eigen::VectorXd& x) { return (a * x - b).norm() / b.norm(); };
    std::printf(
        "  layer status %s; relative residual bare %.2e (unrefined %.2e), layer %.2e (entry 7 = 0: %.2e)\n",
        ok ? "success" : "FAILED", residual(xBare), residual(xBareUnrefined), residual(xLayer),
        residual(xLayerAutomatic));
}
} // namespace

int main()
{
    BvAllocatorSettings::applyAtStartup();
    std::printf("BvPardisoLU against bare UMFPACK %d.%d (best of %d runs)\n", UMFPACK_MAIN_VERSION,
                UMFPACK_SUB_VERSION, repeats);
    run("five-point convection-diffusion, 317 x 317 grid", convectionDiffusion(317));
    run("plane-element-like, 2 dofs on 224 x 224 nodes", planeElementLike(224));
    return 0;
}
