#pragma once

#include <Eigen/Core>
#include <boost/shared_ptr.hpp>
#include <vector>

class BvElement;
class BvMesh;
class BvNode;

// The displacements of an element's nodes at the start of its activation stage. The element's
// strains count from them, so a part placed on an already deformed model starts unstrained.
// Entries are ordered node by node, and within a node by the given dof ids.
class BvReferenceDisplacements
{
public:
    // All entries zero: nodeCount x dofIds.size() of them.
    BvReferenceDisplacements(std::size_t nodeCount, std::vector<int> dofIds);
    ~BvReferenceDisplacements();

    // Stores the model's current displacements of the nodes' dofs (0 for a dof without equation).
    void capture(const BvMesh& mesh, const std::vector<boost::shared_ptr<BvNode>>& nodes);
    // The stage-start hook of an element: captures its nodes' displacements when its model is in the
    // element's own activation stage, and does nothing at any other stage.
    void captureAtBirth(const BvElement& element);
    // Writes the current displacements minus the stored ones into `out`, which has size() entries.
    void relative(const BvMesh& mesh, const std::vector<boost::shared_ptr<BvNode>>& nodes,
                  Eigen::Ref<Eigen::VectorXd> out) const;

    const Eigen::VectorXd& values() const { return m_values; }
    Eigen::Index size() const { return m_values.size(); }

private:
    std::vector<int> m_dofIds;
    Eigen::VectorXd m_values;
};
