#pragma once

// Small entities and a recording progress monitor for the solver tests: closed-form springs and
// bars, and elements that fail, carry state or report IMPL-EX errors on demand.

#include "BvConstraint.h"
#include "BvImplexErrorStats.h"
#include "BvLoad.h"
#include "BvMesh.h"
#include "BvProgressMonitorInterface.h"

#include <QString>
#include <atomic>
#include <boost/make_shared.hpp>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace SolverTest
{
inline boost::shared_ptr<BvNode> addNode(const boost::shared_ptr<BvMesh>& mesh, int id, double x = 0.0,
                                         double y = 0.0)
{
    const double xyz[3] = {x, y, 0.0};
    const auto node = boost::make_shared<BvNode>(id, xyz, mesh);
    mesh->addNode(node);
    return node;
}

// Two-node spring on one dof: axial force N = k e + c e^3 with e = u1 - u0, tangent k + 3 c e^2.
// Its stiffness is scaled by (1 + hardening * commits), a committed state that reset() clears, and
// `failure` may poison its force (NaN) or its stiffness (zero, or none at all) for a chosen model
// state.
class Spring : public BvElement
{
public:
    enum Failure
    {
        NoFailure,
        NanForce,
        ZeroStiffness,
        NoStiffness
    };

    Spring(int id, const boost::shared_ptr<BvNode>& a, const boost::shared_ptr<BvNode>& b, int dof, double k,
           const boost::shared_ptr<BvMesh>& mesh)
        : BvElement(id, {a, b}, mesh), dof(dof), k(k)
    {
    }

    const DofList& dofs() const override
    {
        thread_local DofList list;
        list.clear();
        if (isActive())
            list = {{0, dof}, {1, dof}};
        return list;
    }
    int stiffnessDofCount() const override { return isActive() ? 2 : 0; }
    int forceDofCount() const override { return isActive() ? 2 : 0; }

    const BvElementResult& compute(int what) override
    {
        thread_local BvElementResult result;
        result.clear();
        const boost::shared_ptr<BvMesh> model = activeMesh();
        if (!model)
            return result;
        if (what & StiffnessBit)
            ++stiffnessCalls;
        const double scale = 1.0 + hardening * commits;
        const double e = model->displacement(*nodes[1], dof) - model->displacement(*nodes[0], dof);
        const Failure failing = failure ? failure(*model) : NoFailure;
        if ((what & StiffnessBit) && failing != NoStiffness)
        {
            const double kt = failing == ZeroStiffness ? 0.0 : tangentScale * scale * (k + 3.0 * c * e * e);
            result.stiffness.resize(2, 2);
            result.stiffness << kt, -kt, -kt, kt;
        }
        if (what & ForceBit)
        {
            const double N = failing == NanForce ? std::numeric_limits<double>::quiet_NaN()
                                                 : scale * (k * e + c * e * e * e);
            result.force.resize(2);
            result.force << N, -N;
        }
        return result;
    }

    bool commit() override
    {
        ++commits;
        ++commitCalls;
        return true;
    }
    bool revert() override
    {
        ++revertCalls;
        return true;
    }
    bool reset() override
    {
        commits = 0;
        return true;
    }

    int dof;
    double k;
    double c = 0.0;
    double hardening = 0.0;
    // Multiplies the tangent only: -1 makes Newton-Raphson diverge from any start off the solution.
    double tangentScale = 1.0;
    int commits = 0;
    int commitCalls = 0;
    int revertCalls = 0;
    // Computations asked for the stiffness, counted before `failure` is asked.
    int stiffnessCalls = 0;
    std::function<Failure(const BvMesh&)> failure;
};

// Linear two-node bar in the plane: K = EA/L [n n^T, -n n^T; -n n^T, n n^T] on (ux, uy) of both
// nodes, n the unit axis; residual -K u. Weight per length: rho * area, half to each node.
class Bar : public BvElement
{
public:
    Bar(int id, const boost::shared_ptr<BvNode>& a, const boost::shared_ptr<BvNode>& b, double EA,
        const boost::shared_ptr<BvMesh>& mesh)
        : BvElement(id, {a, b}, mesh), EA(EA)
    {
    }

    const DofList& dofs() const override
    {
        thread_local DofList list;
        list.clear();
        if (isActive())
            list = {{0, BvNode::Ux}, {0, BvNode::Uy}, {1, BvNode::Ux}, {1, BvNode::Uy}};
        return list;
    }
    int stiffnessDofCount() const override { return isActive() ? 4 : 0; }
    int forceDofCount() const override { return isActive() ? 4 : 0; }

    Eigen::Matrix4d matrix() const
    {
        const double dx = nodes[1]->x - nodes[0]->x, dy = nodes[1]->y - nodes[0]->y;
        const double L = std::sqrt(dx * dx + dy * dy);
        Eigen::Vector4d b(-dx / L, -dy / L, dx / L, dy / L);
        return EA / L * b * b.transpose();
    }

    const BvElementResult& compute(int what) override
    {
        thread_local BvElementResult result;
        result.clear();
        const boost::shared_ptr<BvMesh> model = activeMesh();
        if (!model)
            return result;
        const Eigen::Matrix4d K = matrix();
        if (what & StiffnessBit)
            result.stiffness = K;
        if (what & ForceBit)
        {
            Eigen::Vector4d u;
            u << model->displacement(*nodes[0], 0), model->displacement(*nodes[0], 1),
                model->displacement(*nodes[1], 0), model->displacement(*nodes[1], 1);
            result.force = -K * u;
        }
        return result;
    }

    double measure() const override
    {
        return std::hypot(nodes[1]->x - nodes[0]->x, nodes[1]->y - nodes[0]->y);
    }
    double sectionArea() const override { return area; }
    const Eigen::VectorXd& nodalWeights() const override
    {
        thread_local Eigen::VectorXd weights(2);
        weights.setConstant(0.5 * measure());
        return weights;
    }
    double density() const override { return rho; }

    double EA;
    double area = 1.0;
    double rho = 0.0;
};

// Force F on one dof of one node, ramped with the stage load factor on its own stage.
class PointLoad : public BvLoad
{
public:
    PointLoad(int id, const boost::shared_ptr<BvNode>& node, int dof, double F,
              const boost::shared_ptr<BvMesh>& mesh)
        : BvLoad(id, {node}, mesh), dof(dof), F(F)
    {
    }
    const DofList& dofs() const override
    {
        thread_local DofList list;
        list.clear();
        if (isActive())
            list = {{0, dof}};
        return list;
    }
    int forceDofCount() const override { return isActive() ? 1 : 0; }
    const BvElementResult& compute(int what) override
    {
        thread_local BvElementResult result;
        result.clear();
        const boost::shared_ptr<BvMesh> model = activeMesh();
        if ((what & ForceBit) && model)
            result.force.setConstant(1, ramp(*model) * F);
        return result;
    }

    int dof;
    double F;
};

// An entity without dofs that reports one IMPL-EX point per error pair: error = slope * dlambda +
// offset against reference `reference`.
class ImplexProbe : public BvElement
{
public:
    struct Point
    {
        double slope;
        double offset;
        double reference;
    };

    ImplexProbe(int id, std::vector<Point> points, const boost::shared_ptr<BvMesh>& mesh)
        : BvElement(id, {}, mesh), points(std::move(points))
    {
    }

    void accumulateImplexError(BvImplexErrorStats& stats) const override
    {
        const boost::shared_ptr<BvMesh> model = activeMesh();
        for (const Point& p : points)
            stats.addPoint(model ? p.slope * model->dlambda + p.offset : 0.0, p.reference);
    }
    void evaluateImplexError() override { ++evaluations; }

    std::vector<Point> points;
    int evaluations = 0;
};

// Records what the solver reports and cancels once a line starting with cancelAfterLine was logged
// (never while it is empty) or once cancelNow is set.
class RecordingMonitor : public BvProgressMonitorInterface
{
public:
    void setRange(double, double) override {}
    void log(const QString& text) override
    {
        lines.push_back(text.toStdString());
        if (!cancelAfterLine.empty() && lines.back().compare(0, cancelAfterLine.size(), cancelAfterLine) == 0)
            cancelNow = true;
    }
    void setStatus(const QString& text) override { statuses.push_back(text.toStdString()); }
    void setProgress(double fraction) override { progress.push_back(fraction); }
    void setIncrement(double) override {}
    void step() override {}
    bool isCancelled() const override { return cancelNow; }

    // Lines that start with the given text (after their indentation is kept).
    std::vector<std::string> linesStartingWith(const std::string& start) const
    {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.compare(0, start.size(), start) == 0)
                found.push_back(line);
        return found;
    }

    std::vector<std::string> lines;
    std::vector<std::string> statuses;
    std::vector<double> progress;
    std::string cancelAfterLine;
    std::atomic<bool> cancelNow{false};
};
} // namespace SolverTest
