#pragma once

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

class BvConstraintFix;
class BvConstraintImposedDof;
class BvConstraintInterface2D6N;
class BvElement;
class BvElementBeam2D3N;
class BvElementTriangle2D6N;
class BvMaterial;
class BvMesh;
class BvNode;

// A small analysis model built by hand for a built-in verification test, through the engine's
// own interface: nodes, elements, constraints and loads get ids counted from 0 per kind in the
// order of creation, and every object starts at activation stage 0 unless a stage is given.
class BvVerificationModel
{
public:
    using NodeList = std::vector<boost::shared_ptr<BvNode>>;

    BvVerificationModel();
    ~BvVerificationModel();

    // A node at (x, y, 0).
    boost::shared_ptr<BvNode> addNode(double x, double y, int stage = 0);
    // A three-node beam, nodes end 1, end 2, middle.
    boost::shared_ptr<BvElementBeam2D3N> addBeam(const NodeList& nodes, int thicknessType, int stage = 0);
    // A six-node triangle whose points clone `material`.
    boost::shared_ptr<BvElementTriangle2D6N> addTriangle(const NodeList& nodes,
                                                         const boost::shared_ptr<BvMaterial>& material);
    // A six-node interface (edge A end 1, end 2, middle, then edge B) whose points clone `material`.
    boost::shared_ptr<BvConstraintInterface2D6N> addInterface(const NodeList& nodes,
                                                              const boost::shared_ptr<BvMaterial>& material);
    // A support of the chosen dofs.
    boost::shared_ptr<BvConstraintFix> addFix(const boost::shared_ptr<BvNode>& node, bool fixX, bool fixY,
                                              bool fixRz, int stage = 0);
    boost::shared_ptr<BvConstraintImposedDof> addImposedDof(const boost::shared_ptr<BvNode>& node, int dof,
                                                            double value);
    // Force fx, fy (N per metre) and moment mz on one node.
    void addNodalLoad(const boost::shared_ptr<BvNode>& node, double fx, double fy, double mz);
    // The weight of `element`, ramped in over `stage`.
    void addSelfWeight(const boost::shared_ptr<BvElement>& element, int stage = 0);

    // The staged solve with the default analysis settings and no progress monitor; on failure
    // the solver's error text goes to `error` when it is given.
    bool solve(std::string* error);
    // Current displacement of a node dof: the entry of U at its equation, 0 without one.
    double displacement(int nodeId, int dof) const;

    const boost::shared_ptr<BvMesh>& mesh() const { return m_mesh; }

private:
    boost::shared_ptr<BvMesh> m_mesh;
    int m_nextNode = 0;
    int m_nextElement = 0;
    int m_nextConstraint = 0;
    int m_nextLoad = 0;
};
