/*
 * Builds a simply supported beam of three-node quadratic beams under self-weight, solves it, and
 * reads the midspan displacement, section forces and fibre stresses from the element outputs so
 * they can be compared with closed-form Timoshenko values. simplySupportedSection supplies the
 * load and stiffnesses that both the reference formula and the report use. Each call of
 * runSimplySupportedBeam builds its own BvVerificationModel, so runs share no state.
 * UnitTest_BeamSimplySupported runs a refinement series, then one ten-element run with the
 * deflection curve, and saves that curve as CSV in a new temporary file.
 */
#include "BvVerificationSimplySupported.h"

#include "BvConstraintFix.h"
#include "BvElementBeam2D3N.h"
#include "BvMesh.h"
#include "BvThicknessType.h"
#include "BvVerificationModel.h"
#include "BvVerificationTests.h"
#include "BvVerificationText.h"

#include <QDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace BvVerification
{
namespace
{
// An entry of an output block, 0 when the block does not have it (an element without output).
double blockValue(const Eigen::MatrixXd& block, Eigen::Index row, Eigen::Index column)
{
    // An element whose output block is empty gives 0 for every entry here instead of an
    // out-of-range read.
    return row < block.rows() && column < block.cols() ? block(row, column) : 0.0;
}
} // namespace

SimplySupportedSection simplySupportedSection()
{
    // The factors below are the same numbers as Steel::E, Steel::kappa and Steel::G, written out
    // and applied to the section of thickness type 0. The load factor is negative, so q acts along
    // -y.
    const BvThicknessProperties properties = BvThicknessType::properties(0);
    SimplySupportedSection section;
    section.q = properties.A * (-76982.2025);
    section.EI = properties.I * 2.1e11;
    section.GAs = properties.A * 0.8 * 80769230769.23077;
    section.Wel = properties.Wel;
    return section;
}

// Bending part plus shear part. At x = L/2 the bracket is L^4/16 - L^4/4 + L^4/2 = 5 L^4/16,
// giving 5 q L^4/(384 EI), and x (L - x) = L^2/4 gives q L^2/(8 GAs). That is exactly uyReference
// in the test.
double simplySupportedDeflection(const SimplySupportedSection& s, double L, double x)
{
    return s.q / (24.0 * s.EI) * (std::pow(x, 4) - 2.0 * L * std::pow(x, 3) + std::pow(L, 3) * x) +
           s.q / (2.0 * s.GAs) * x * (L - x);
}

SimplySupportedResult runSimplySupportedBeam(int elementCount, int thicknessType, double length,
                                             bool withCurve)
{
    // An even count puts corner node n/2 exactly at midspan, and every midspan read below depends
    // on that node.
    if (elementCount < 2 || elementCount % 2 != 0)
        throw std::invalid_argument("runSimplySupportedBeam: the element count must be even and at least 2");
    // All corners are created first, so they get ids 0..n and the middle nodes get n+1..2n. For
    // example, n = 4 and length 10 give h = 2.5, corners at 0, 2.5, ..., 10 and middles at 1.25,
    // 3.75, and so on.
    const int n = elementCount;
    const double h = length / n;
    BvVerificationModel model;
    BvVerificationModel::NodeList corners;
    for (int i = 0; i <= n; ++i)
        corners.push_back(model.addNode(h * i, 0.0));
    std::vector<boost::shared_ptr<BvElementBeam2D3N>> beams;
    for (int i = 0; i < n; ++i)
    {
        const auto middle = model.addNode(h * (i + 0.5), 0.0);
        beams.push_back(model.addBeam({corners[i], corners[i + 1], middle}, thicknessType));
    }
    // This is a pin at x = 0 and a roller at x = L. Fixing ux at only one end removes the
    // horizontal rigid-body motion without restraining axial stretch, and both rotations stay
    // free.
    model.addFix(corners[0], true, true, false);
    model.addFix(corners[n], false, true, false);
    for (const auto& beam : beams)
        model.addSelfWeight(beam);
    // The solve result is not checked. A failed solve shows up only in the values read below.
    model.solve(nullptr);

    SimplySupportedResult result;
    result.uyMid = model.displacement(corners[n / 2]->id, BvNode::Uy);
    {
        // This is the element whose end 2 is the midspan node, and row 1 holds its end-2 values.
        // Columns 0, 1 and 2 are N, M and V, and secondary columns 0 and 1 are the top and bottom
        // fibres.
        const BvElementResult& left = beams[n / 2 - 1]->output();
        result.N = blockValue(left.primaryOutput, 1, 0);
        result.M = blockValue(left.primaryOutput, 1, 1);
        result.V = blockValue(left.primaryOutput, 1, 2);
        result.sigmaTop = blockValue(left.secondaryOutput, 1, 0);
        result.sigmaBottom = blockValue(left.secondaryOutput, 1, 1);
    }
    // Row 0 of the next element is its end 1, which is the same midspan node. Comparing this with
    // M shows whether the moment is continuous across the node.
    result.Mcont = blockValue(beams[n / 2]->output().primaryOutput, 0, 1);

    if (withCurve)
    {
        std::vector<std::pair<double, double>> curve;
        // Node ids put all corners before the middle nodes, so iterating in id order does not give
        // ascending x. The pairs are sorted by x before being split into the two columns.
        for (const auto& entry : model.mesh()->nodes)
            curve.emplace_back(entry.second->x, model.displacement(entry.first, BvNode::Uy));
        std::sort(curve.begin(), curve.end());
        for (const auto& point : curve)
        {
            result.x.push_back(point.first);
            result.uy.push_back(point.second);
        }
    }
    return result;
}

void writeDeflectionCsv(std::ostream& out, const SimplySupportedResult& result, double L,
                        const SimplySupportedSection& section)
{
    out << "# simply-supported beam deformed shape (10 quadratic elements)\n"
        << "# L," << L << "\n"
        << "# q," << section.q << "\n"
        << "# EI," << section.EI << "\n"
        << "# GAs," << section.GAs << "\n"
        << "x,uy_num,uy_ref\n";
    // The loop is bounded by the shorter vector. Without a curve (withCurve false), only the
    // header lines are written.
    for (std::size_t i = 0; i < result.x.size() && i < result.uy.size(); ++i)
        out << result.x[i] << "," << result.uy[i] << "," << simplySupportedDeflection(section, L, result.x[i])
            << "\n";
}

std::string deflectionCsvTemplate()
{
    // QTemporaryFile replaces the XXXXXX with unique characters. The bare pattern is also what the
    // warning prints when saving fails.
    return (QDir::tempPath() + "/bv_beam_ss_deformed_XXXXXX.csv").toStdString();
}

std::string saveDeflectionCsv(const SimplySupportedResult& result, double L,
                              const SimplySupportedSection& section)
{
    // The text is fully formatted before any file is opened, so a formatting step cannot leave a
    // half-made file behind.
    std::ostringstream text;
    writeDeflectionCsv(text, result, L, section);
    const std::string content = text.str();
    // Qt answers an unusable TMPDIR with an empty temporary path; never fall back to the root.
    if (QDir::tempPath().isEmpty())
        return {};

    // A new file under a unique name, created exclusively and readable by the owner only, so
    // nothing else in the shared folder can be overwritten through it or read it first.
    QTemporaryFile file(QString::fromStdString(deflectionCsvTemplate()));
    // Without this, the QTemporaryFile destructor would delete the file whose path is returned.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QString path = file.fileName();
    // A short write or a failed flush both count as failure.
    const bool written = file.write(content.data(), static_cast<qint64>(content.size())) ==
                             static_cast<qint64>(content.size()) &&
                         file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
    {
        // The file is removed on failure so that an empty return really means no file was left
        // behind.
        QFile::remove(path);
        return {};
    }
    return path.toStdString();
}
} // namespace BvVerification

void UnitTest_BeamSimplySupported()
{
    using namespace BvVerification;
    const double L = 10.0;
    const SimplySupportedSection section = simplySupportedSection();
    // This is simplySupportedDeflection at x = L/2 in closed form. Since q < 0, mAnalytical = -q
    // L^2/8 comes out positive, which matches the sign check M > 0 below.
    const double uyReference =
        5.0 * section.q * std::pow(L, 4) / (384.0 * section.EI) + section.q * L * L / (8.0 * section.GAs);
    const double mAnalytical = -section.q * L * L / 8.0;

    {
        std::ostringstream out;
        out << ruleLine() << "UnitTest_BeamSimplySupported\n"
            << "  L                        = " << L << " m\n"
            << "  q (= -rho*g*A)           = " << section.q << " N/m\n"
            << "  M_analytical (qL^2/8)    = " << mAnalytical << " N*m/m\n"
            << "  --- moment convergence at midspan (refinement) ---\n"
            << "    n_elem   M_center(num)        rel.err        Uy_mid(num)\n";
        std::cout << out.str() << std::flush;
    }
    // All these counts are even, so none of them throws. Each run builds and solves a fresh model.
    for (const int n : {2, 4, 8, 16, 32, 64})
    {
        const SimplySupportedResult run = runSimplySupportedBeam(n, 0, L, false);
        std::ostringstream out;
        out << "    " << n << "        " << run.M << "        "
            << std::abs((run.M - mAnalytical) / mAnalytical) << "        " << run.uyMid << "\n";
        std::cout << out.str() << std::flush;
    }

    // With ten elements, corner 5 sits at x = 5 = L/2, and the curve covers all 21 nodes.
    const SimplySupportedResult run = runSimplySupportedBeam(10, 0, L, true);
    {
        const auto passFail = [](bool ok) { return ok ? "PASS" : "FAIL"; };
        std::ostringstream out;
        out << "  --- 10-element run (node at midspan) ---\n"
            << "    Uy midspan  num = " << run.uyMid << "   ref = " << uyReference << "\n"
            << "    midspan forces (local frame): N = " << run.N << ", M = " << run.M
            << " (cont: " << run.Mcont << "), V = " << run.V << "\n"
            << "    M_center num    = " << run.M << "   ref = " << mAnalytical << "\n"
            << "    fibre top    num = " << run.sigmaTop << "   ref = " << -mAnalytical / section.Wel << "\n"
            << "    fibre bottom num = " << run.sigmaBottom << "   ref = " << mAnalytical / section.Wel
            << "\n"
            << "  --- sign convention checks (expected: Mz>0 -> bottom tension) ---\n"
            << "    M_mid   > 0  : " << passFail(run.M > 0.0) << "\n"
            << "    bottom  > 0  : " << passFail(run.sigmaBottom > 0.0) << "  (tension at -y_local)\n"
            << "    top     < 0  : " << passFail(run.sigmaTop < 0.0) << "  (compression at +y_local)\n";
        std::cout << out.str() << std::flush;
    }

    // An empty path means nothing was written. The warning then shows only the name pattern, since
    // no real name exists.
    const std::string path = saveDeflectionCsv(run, L, section);
    std::ostringstream out;
    if (path.empty())
        out << "  [warn] could not write CSV to " << deflectionCsvTemplate() << "\n";
    else
        out << "  deformed-shape CSV -> " << path << "\n"
            << "  plot: python plot_beam_ss.py \"" << path << "\"\n";
    out << ruleLine();
    std::cout << out.str() << std::flush;
}
