/*
 * Builds a plane-strain cantilever of six-node triangles that is fixed at x = 0 and loaded in y on
 * its free end, solves it, and reports the tip displacements against the Timoshenko values in
 * TriangleCantilever. The run's mesh is kept in the result, so buildT6PlotScript can read node
 * displacements and element stress outputs after the model is gone. The script it writes defines
 * nodes, disp, sxx, sxy and elements as numpy data, then appends t6PlotPart, which draws the
 * deformed mesh shaded by both stresses. UnitTest_TriangleCantilever prints the report and hands
 * the script to runPythonScript.
 */
#include "BvVerificationTriangleCantilever.h"

#include "BvConstraintFix.h"
#include "BvElementTriangle2D6N.h"
#include "BvMaterialElasticIsotropic3D.h"
#include "BvMesh.h"
#include "BvPythonLauncher.h"
#include "BvVerificationModel.h"
#include "BvVerificationTests.h"
#include "BvVerificationText.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

namespace BvVerification
{
namespace
{
// This part relies on the arrays written before it. The deform scale makes the largest
// displacement one tenth of the mesh extent, or 1 when nothing moved. The split into four
// triangles assumes the node order c0, c1, c2, m01, m12, m20 used by addTriangle.
const char* const t6PlotPart =
    R"(extent = max(nodes[:, 0].max() - nodes[:, 0].min(), nodes[:, 1].max() - nodes[:, 1].min())
umax = np.abs(disp).max()
scale = 0.1 * extent / umax if umax > 0 else 1.0
deformed = nodes + scale * disp

# Each six-node triangle as four linear ones for smooth shading; its corners for the outline.
shading = []
outline = []
for c0, c1, c2, m01, m12, m20 in elements:
    shading += [[c0, m01, m20], [c1, m12, m01], [c2, m20, m12], [m01, m12, m20]]
    outline.append([c0, c1, c2])
fine = Triangulation(deformed[:, 0], deformed[:, 1], shading)
coarse = Triangulation(deformed[:, 0], deformed[:, 1], outline)

fig, axes = plt.subplots(2, 1, figsize=(20, 10), sharex=True)
for ax, values, name in ((axes[0], sxx, 'sigma_xx'), (axes[1], sxy, 'sigma_xy')):
    image = ax.tripcolor(fine, values, shading='gouraud', cmap='jet')
    ax.triplot(coarse, color='k', lw=0.3, alpha=0.4)
    fig.colorbar(image, ax=ax, label=name + ' [N/m^2]')
    ax.set_aspect('equal')
    ax.set_xlabel('x [m]')
    ax.set_ylabel('y [m]')
    ax.set_title(('Deformed mesh, ' + name + ' (deform scale = {:.4g})').format(scale))
plt.tight_layout()
plt.show()
)";
} // namespace

TriangleCantileverResult runTriangleCantilever()
{
    using namespace TriangleCantilever;
    const double hx = length / cells;
    const double midHeight = height / 2.0;
    const auto material =
        boost::make_shared<BvMaterialElasticIsotropic3D>(youngsModulus, poissonsRatio, density);
    BvVerificationModel model;
    using Row = BvVerificationModel::NodeList;
    Row bottom;
    Row top;
    Row bottomMiddle;
    Row topMiddle;
    Row vertical;
    Row diagonal;
    // Nodes are created row by row, which fixes their ids: corners of the bottom and top edges,
    // then the top and bottom mid-sides, then the mid-height nodes of the vertical edges, then the
    // cell centres. The total is 6 cells + 3, so 4 cells give 27 nodes.
    for (Row* row : {&bottom, &top})
        for (int j = 0; j <= cells; ++j)
            row->push_back(model.addNode(j * hx, row == &bottom ? 0.0 : height));
    for (Row* row : {&bottomMiddle, &topMiddle})
        for (int j = 0; j < cells; ++j)
            row->push_back(model.addNode((j + 0.5) * hx, row == &bottomMiddle ? 0.0 : height));
    for (int j = 0; j <= cells; ++j)
        vertical.push_back(model.addNode(j * hx, midHeight));
    for (int j = 0; j < cells; ++j)
        diagonal.push_back(model.addNode((j + 0.5) * hx, midHeight));

    // Each cell is split along its diagonal from bottom left to top right; corners
    // counter-clockwise, then the mid-sides of the edges 1-2, 2-3, 3-1.
    for (int l = 0; l < cells; ++l)
    {
        // Neighbouring triangles take their shared edge's mid-side node from the same row entry.
        // This makes the mesh conforming: vertical[l + 1] serves this cell and the next one, and
        // diagonal[l] serves both halves of the cell.
        model.addTriangle(
            {bottom[l], bottom[l + 1], top[l + 1], bottomMiddle[l], vertical[l + 1], diagonal[l]}, material);
        model.addTriangle({bottom[l], top[l + 1], top[l], diagonal[l], topMiddle[l], vertical[l]}, material);
    }
    // Only ux and uy are fixed on the three nodes of the x = 0 edge. The third flag leaves
    // rotation unrestrained.
    for (const auto& node : {bottom[0], top[0], vertical[0]})
        model.addFix(node, true, true, false);
    // The end load lumped 1/6, 1/6, 2/3 onto the end edge's corners and middle node, the consistent
    // nodal forces of a uniform shear traction Fy/h on that quadratic edge.
    model.addNodalLoad(bottom[cells], 0.0, tipForce / 6.0, 0.0);
    model.addNodalLoad(top[cells], 0.0, tipForce / 6.0, 0.0);
    model.addNodalLoad(vertical[cells], 0.0, tipForce * 2.0 / 3.0, 0.0);

    TriangleCantileverResult result;
    // Displacements are read even after a failed solve, so the report shows them next to the
    // error.
    result.solved = model.solve(&result.error);
    result.nodeCount = static_cast<int>(model.mesh()->nodes.size());
    result.uyBottom = model.displacement(bottom[cells]->id, BvNode::Uy);
    result.uyMiddle = model.displacement(vertical[cells]->id, BvNode::Uy);
    result.uyTop = model.displacement(top[cells]->id, BvNode::Uy);
    // Keeping the shared mesh lets the plot read outputs after the model itself has been
    // destroyed.
    result.mesh = model.mesh();
    return result;
}

std::string triangleCantileverReport(const TriangleCantileverResult& result)
{
    using namespace TriangleCantilever;
    const double uy = result.uyWorkConjugate();
    std::ostringstream out;
    out << ruleLine() << "UnitTest_TriangleCantilever (plane-strain T6)\n"
        << "  L                        = " << length << " m\n"
        << "  h (height)               = " << height << " m\n"
        << "  Nx (cells along x)       = " << cells << "\n"
        << "  hx (cell width)          = " << length / cells << " m\n"
        << "  Number of elements       = " << 2 * cells << "\n"
        << "  Number of nodes          = " << result.nodeCount << "\n"
        << "  Material: E=" << youngsModulus << ", nu=" << poissonsRatio << ", rho=" << density << "\n"
        << "  Total tip load Fy        = " << tipForce << " N (lumped 1/6, 2/3, 1/6)\n"
        << "  Analysis succeeded       = " << yesNo(result.solved) << "\n"
        << "  Last error               = " << quoted(result.error) << "\n"
        << "  Tip Uy (bottom corner)   = " << result.uyBottom << "\n"
        << "  Tip Uy (mid edge)        = " << result.uyMiddle << "\n"
        << "  Tip Uy (top corner)      = " << result.uyTop << "\n"
        << "  Tip Uy (work-conjugate)  = " << uy << "\n"
        << "  Analytical Uy (Timo.)    = " << uyAnalytical << "\n"
        << "      bending part         = " << uyBending << "\n"
        << "      shear   part         = " << uyShear << "\n"
        << "  Relative error           = " << std::abs((uy - uyAnalytical) / uyAnalytical) << "\n"
        << ruleLine();
    return out.str();
}

std::string buildT6PlotScript(const BvMesh& mesh)
{
    // Arrays run over the nodes in id order; connectivity refers to these positions, which are the
    // ids themselves when the nodes are numbered 0 to n - 1.
    std::map<int, std::size_t> position;
    for (const auto& entry : mesh.nodes)
        position.emplace(entry.first, position.size());
    const std::size_t n = position.size();
    std::vector<double> sxx(n, 0.0);
    std::vector<double> sxy(n, 0.0);
    std::vector<int> contributions(n, 0);
    std::vector<std::vector<std::size_t>> connectivity;
    for (const auto& entry : mesh.elements)
    {
        BvElement& element = *entry.second;
        const BvElementResult& output = element.output();
        // Only stress outputs with at least four columns are used. Column 0 is taken as sigma_xx
        // and column 3 as sigma_xy, and row i belongs to the element's node i.
        if (output.primaryKind == BvElementResult::Stress && output.primaryOutput.cols() >= 4)
        {
            for (std::size_t i = 0;
                 i < element.nodes.size() && static_cast<Eigen::Index>(i) < output.primaryOutput.rows(); ++i)
            {
                // A node that is not in the mesh map gets no contribution and is skipped.
                const auto found = position.find(element.nodes[i]->id);
                if (found == position.end())
                    continue;
                const auto row = static_cast<Eigen::Index>(i);
                sxx[found->second] += output.primaryOutput(row, 0);
                sxy[found->second] += output.primaryOutput(row, 3);
                ++contributions[found->second];
            }
        }
        // Only six-node elements whose nodes were all found enter the connectivity, because the
        // plot part unpacks exactly six indices per element.
        if (element.nodes.size() == 6)
        {
            std::vector<std::size_t> ids;
            for (const auto& node : element.nodes)
            {
                const auto found = position.find(node->id);
                if (found != position.end())
                    ids.push_back(found->second);
            }
            if (ids.size() == 6)
                connectivity.push_back(ids);
        }
    }

    std::ostringstream out;
    setScriptFormat(out);
    out << scriptImports() << "from matplotlib.tri import Triangulation\n\n";
    out << "nodes = np.array([\n";
    // This uses the same iteration order as the position map, so row k of nodes and disp is the
    // node that the connectivity calls k.
    for (const auto& entry : mesh.nodes)
        out << "  [" << entry.second->x << ", " << entry.second->y << "],\n";
    out << "])\n\ndisp = np.array([\n";
    for (const auto& entry : mesh.nodes)
        out << "  [" << mesh.displacement(*entry.second, BvNode::Ux) << ", "
            << mesh.displacement(*entry.second, BvNode::Uy) << "],\n";
    out << "])\n\n";
    for (const auto& field : {std::make_pair("sxx", &sxx), std::make_pair("sxy", &sxy)})
    {
        out << field.first << " = np.array([\n";
        for (std::size_t i = 0; i < n; ++i)
            out << "  " << (contributions[i] ? (*field.second)[i] / contributions[i] : 0.0) << ",\n";
        out << "])\n\n";
    }
    out << "elements = [\n";
    for (const auto& ids : connectivity)
        out << "  [" << ids[0] << "," << ids[1] << "," << ids[2] << "," << ids[3] << "," << ids[4] << ","
            << ids[5] << "],\n";
    out << "]\n\n" << t6PlotPart;
    return out.str();
}
} // namespace BvVerification

void UnitTest_TriangleCantilever()
{
    using namespace BvVerification;
    const TriangleCantileverResult result = runTriangleCantilever();
    std::cout << triangleCantileverReport(result) << std::flush;
    // The report is already flushed before the script is launched.
    runPythonScript(buildT6PlotScript(*result.mesh));
}
