#pragma once

// Plane-strain models of six-node triangles on structured grids, shared by the solver tests and
// the solver benchmark: a rectangular block (with an optional pressure strip on its top) and a
// quarter of a thick ring.

#include "BvConstraintFix.h"
#include "BvElementTriangle2D6N.h"
#include "BvLoadLinear.h"
#include "BvLoadSelfWeight.h"
#include "BvMesh.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <functional>

namespace SolverTest
{
// Nodes on a (2 nx + 1) x (2 ny + 1) grid of points p(i, j), id j (2 nx + 1) + i; every cell of
// 2 x 2 grid steps split along its rising diagonal into two counter-clockwise triangles.
struct TriangleGrid
{
    boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    int nx = 0;
    int ny = 0;
    int columns() const { return 2 * nx + 1; }
    int nodeId(int i, int j) const { return j * columns() + i; }
    boost::shared_ptr<BvNode> node(int i, int j) const { return mesh->node(nodeId(i, j)); }

    TriangleGrid(int nx, int ny, const std::function<void(int, int, double&, double&)>& place,
                 const boost::shared_ptr<BvMaterial>& material)
        : nx(nx), ny(ny)
    {
        for (int j = 0; j <= 2 * ny; ++j)
            for (int i = 0; i <= 2 * nx; ++i)
            {
                double xyz[3] = {0.0, 0.0, 0.0};
                place(i, j, xyz[0], xyz[1]);
                mesh->addNode(boost::make_shared<BvNode>(nodeId(i, j), xyz, mesh));
            }
        int id = 0;
        for (int cy = 0; cy < ny; ++cy)
            for (int cx = 0; cx < nx; ++cx)
            {
                const int i = 2 * cx, j = 2 * cy;
                addTriangle(id++,
                            {node(i, j), node(i + 2, j), node(i + 2, j + 2), node(i + 1, j),
                             node(i + 2, j + 1), node(i + 1, j + 1)},
                            material);
                addTriangle(id++,
                            {node(i, j), node(i + 2, j + 2), node(i, j + 2), node(i + 1, j + 1),
                             node(i + 1, j + 2), node(i, j + 1)},
                            material);
            }
    }

    void addTriangle(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
                     const boost::shared_ptr<BvMaterial>& material)
    {
        mesh->addElement(boost::make_shared<BvElementTriangle2D6N>(id, nodes, material, mesh));
    }

    // A support of the grid point holding the flagged dofs.
    void hold(int i, int j, bool x, bool y)
    {
        auto fix =
            boost::make_shared<BvConstraintFix>(static_cast<int>(mesh->constraints.size()), node(i, j), mesh);
        fix->fixX = x;
        fix->fixY = y;
        mesh->addConstraint(fix);
    }

    // A uniform downward pressure q (Pa) on the top edges from grid column `first` to `last` (even
    // grid indices, corner to corner), applied in `stage`.
    void addTopPressure(int first, int last, double q, int stage)
    {
        const int top = 2 * ny;
        for (int i = first; i + 2 <= last; i += 2)
        {
            auto load = boost::make_shared<BvLoadLinear>(
                static_cast<int>(mesh->loads.size()),
                std::vector<boost::shared_ptr<BvNode>>{node(i, top), node(i + 2, top), node(i + 1, top)}, 0.0,
                -q, mesh);
            load->stage = stage;
            mesh->addLoad(load);
        }
    }

    // Self weight on every element, from stage 0.
    void addSelfWeight()
    {
        for (const auto& entry : mesh->elements)
            mesh->addLoad(boost::make_shared<BvLoadSelfWeight>(static_cast<int>(mesh->loads.size()),
                                                               entry.second, mesh));
    }
};

// A width x height block resting on a fixed base with rollers on both sides: under self weight it
// is a one-dimensional column, sigma_yy = -rho g (height - y), sigma_xx = sigma_zz = nu / (1 - nu) sigma_yy.
inline TriangleGrid makeBlock(double width, double height, int nx, int ny,
                              const boost::shared_ptr<BvMaterial>& material)
{
    TriangleGrid grid(
        nx, ny,
        [&](int i, int j, double& x, double& y)
        {
            x = width * i / (2.0 * nx);
            y = height * j / (2.0 * ny);
        },
        material);
    for (int i = 0; i <= 2 * nx; ++i)
        grid.hold(i, 0, true, true);
    for (int j = 1; j <= 2 * ny; ++j)
    {
        grid.hold(0, j, true, false);
        grid.hold(2 * nx, j, true, false);
    }
    grid.addSelfWeight();
    return grid;
}
} // namespace SolverTest
