/*
 * Fills a step's per-node arrays, indexed by node id, from the model. Displacements take six slots
 * per node, both total and relative to the stage start. Element stresses, beam forces, fibre
 * stresses and constraint tractions are averaged over the entities sharing each node, and stress
 * invariants are added. Each node also gets its worst plastic status and its summed support
 * reactions. Every array is sized to the node count first, so node ids must run from 0 to that
 * count minus one, and the collectors throw std::logic_error on an id outside that range.
 */
#include "BvHistoryRecord.h"

#include "BvMesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace
{
// Severity of a plastic flag: 2 (plastic now) over 1 (yielded before) over anything else.
int plasticRank(double flag)
{
    // Truncation ranks 2.6 as 2 and 1.9 as 1; 0, negatives and anything from 3 up rank 0.
    const double whole = std::trunc(flag);
    if (whole == 2.0)
        return 2;
    if (whole == 1.0)
        return 1;
    return 0;
}

// The entity's nodes as record indices; an id outside 0 .. nodeCount-1 would write past the arrays.
std::vector<std::size_t> nodeIndices(const BvElement& entity, std::size_t nodeCount)
{
    std::vector<std::size_t> ids;
    ids.reserve(entity.nodes.size());
    for (const boost::shared_ptr<BvNode>& node : entity.nodes)
    {
        // A null node throws the same error.
        if (!node || node->id < 0 || static_cast<std::size_t>(node->id) >= nodeCount)
            throw std::logic_error("BvHistoryRecord: entity " + std::to_string(entity.id) +
                                   " refers to a node outside the model's node ids 0 .. " +
                                   std::to_string(nodeCount) + " - 1");
        ids.push_back(static_cast<std::size_t>(node->id));
    }
    return ids;
}

// A block is usable when it has one row per node of the entity and enough columns.
bool usable(const Eigen::MatrixXd& block, std::size_t nodeCount, Eigen::Index columns)
{
    // An entity with no nodes never qualifies; extra columns are allowed and ignored.
    return nodeCount > 0 && block.rows() == static_cast<Eigen::Index>(nodeCount) && block.cols() >= columns;
}
} // namespace

void BvHistoryRecord::collectDisplacements(const BvMesh& mesh, const std::vector<double>& stageStart)
{
    const std::size_t n = mesh.nodes.size();
    // Six slots per node id, zero-filled before the nodes are read.
    U.assign(6 * n, 0.0);
    U_rel.assign(6 * n, 0.0);
    for (const auto& entry : mesh.nodes)
    {
        const BvNode& node = *entry.second;
        if (node.id < 0 || static_cast<std::size_t>(node.id) >= n)
            throw std::logic_error("BvHistoryRecord: node id " + std::to_string(node.id) +
                                   " lies outside 0 .. " + std::to_string(n) + " - 1");
        for (int d = 0; d < BvNode::DofCount; ++d)
        {
            const std::size_t k = 6 * static_cast<std::size_t>(node.id) + static_cast<std::size_t>(d);
            const double value = mesh.displacement(node, d);
            U[k] = value;
            // A stageStart shorter than U, an empty one for instance, counts as zero there, so
            // U_rel then equals U. With stageStart[k] = 0.02 and a current 0.05, U_rel[k] is 0.03.
            U_rel[k] = value - (k < stageStart.size() ? stageStart[k] : 0.0);
        }
    }
}

void BvHistoryRecord::collectResults(const BvMesh& mesh)
{
    const std::size_t n = mesh.nodes.size();
    // Fourteen values per node: the six stress components, then from slot 6 the eight values of
    // stressInvariants.
    stress.assign(14 * n, 0.0);
    hasStress.assign(n, false);
    plasticStatus.assign(2 * n, 0.0);
    hasPlasticStatus.assign(n, false);
    beamForces.assign(3 * n, 0.0);
    hasBeamForces.assign(n, false);
    beamStress.assign(3 * n, 0.0);
    hasBeamStress.assign(n, false);
    interfaceTractions.assign(2 * n, 0.0);
    hasInterfaceTractions.assign(n, false);
    // How many entities have added to each node; these are the divisors of the averaging below.
    std::vector<int> stressCount(n, 0), forceCount(n, 0), fibreCount(n, 0), tractionCount(n, 0);

    for (const auto& entry : mesh.elements)
    {
        BvElement* element = entry.second.get();
        if (!element || !element->isActive())
            continue;
        const std::vector<std::size_t> ids = nodeIndices(*element, n);
        // Copied: the next output() of this class on this thread would overwrite the buffer.
        const BvElementResult out = element->output();
        const std::size_t nn = ids.size();
        // Row i of the output belongs to the entity's node i; a block of the wrong shape is
        // skipped and not counted.
        if (out.primaryKind == BvElementResult::Stress && usable(out.primaryOutput, nn, 6))
            for (std::size_t i = 0; i < nn; ++i)
            {
                for (int c = 0; c < 6; ++c)
                    stress[14 * ids[i] + c] += out.primaryOutput(static_cast<Eigen::Index>(i), c);
                ++stressCount[ids[i]];
            }
        if (out.primaryKind == BvElementResult::BeamForces && usable(out.primaryOutput, nn, 3))
            for (std::size_t i = 0; i < nn; ++i)
            {
                for (int c = 0; c < 3; ++c)
                    beamForces[3 * ids[i] + c] += out.primaryOutput(static_cast<Eigen::Index>(i), c);
                ++forceCount[ids[i]];
            }
        if (out.secondaryKind == BvElementResult::BeamFibreStress && usable(out.secondaryOutput, nn, 2))
            for (std::size_t i = 0; i < nn; ++i)
            {
                for (int c = 0; c < 2; ++c)
                    beamStress[3 * ids[i] + c] += out.secondaryOutput(static_cast<Eigen::Index>(i), c);
                ++fibreCount[ids[i]];
            }
        // Plastic status is not averaged. The first element at a node sets it; later ones raise
        // the flag only to a higher rank and keep the larger iteration count. Flags 1.0 then 2.0
        // with 3 then 5 iterations leave (2.0, 5).
        if (out.secondaryKind == BvElementResult::PlasticStatus && usable(out.secondaryOutput, nn, 2))
            for (std::size_t i = 0; i < nn; ++i)
            {
                const double flag = out.secondaryOutput(static_cast<Eigen::Index>(i), 0);
                const double iterations = out.secondaryOutput(static_cast<Eigen::Index>(i), 1);
                double* status = &plasticStatus[2 * ids[i]];
                if (!hasPlasticStatus[ids[i]])
                {
                    status[0] = flag;
                    status[1] = iterations;
                    hasPlasticStatus[ids[i]] = true;
                    continue;
                }
                if (plasticRank(flag) > plasticRank(status[0]))
                    status[0] = flag;
                if (iterations > status[1])
                    status[1] = iterations;
            }
    }

    for (const auto& entry : mesh.constraints)
    {
        BvConstraint* constraint = entry.second.get();
        if (!constraint || !constraint->isActive() || !constraint->hasOutput())
            continue;
        const std::vector<std::size_t> ids = nodeIndices(*constraint, n);
        const BvElementResult out = constraint->output();
        if (out.primaryKind != BvElementResult::InterfaceTractions ||
            !usable(out.primaryOutput, ids.size(), 2))
            continue;
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            for (int c = 0; c < 2; ++c)
                interfaceTractions[2 * ids[i] + c] += out.primaryOutput(static_cast<Eigen::Index>(i), c);
            ++tractionCount[ids[i]];
        }
    }

    for (std::size_t id = 0; id < n; ++id)
    {
        // Sum over count: a node shared by three elements with sxx 10, 20 and 30 gets 20.
        if (stressCount[id] > 0)
        {
            const double scale = 1.0 / stressCount[id];
            double* s = &stress[14 * id];
            for (int c = 0; c < 6; ++c)
                s[c] *= scale;
            // The invariants come from the averaged components, not from averaging each element's
            // invariants.
            const std::array<double, 8> derived = stressInvariants(s[0], s[1], s[2], s[3], s[4], s[5]);
            std::copy(derived.begin(), derived.end(), s + 6);
            hasStress[id] = true;
        }
        if (forceCount[id] > 0)
        {
            const double scale = 1.0 / forceCount[id];
            for (int c = 0; c < 3; ++c)
                beamForces[3 * id + c] *= scale;
            hasBeamForces[id] = true;
        }
        if (fibreCount[id] > 0)
        {
            const double scale = 1.0 / fibreCount[id];
            double* b = &beamStress[3 * id];
            b[0] *= scale;
            b[1] *= scale;
            // Slot 2 is the larger magnitude of the two averaged fibre stresses: -5 and 3 give 5.
            b[2] = std::max(std::abs(b[0]), std::abs(b[1]));
            hasBeamStress[id] = true;
        }
        if (tractionCount[id] > 0)
        {
            const double scale = 1.0 / tractionCount[id];
            interfaceTractions[2 * id] *= scale;
            interfaceTractions[2 * id + 1] *= scale;
            hasInterfaceTractions[id] = true;
        }
    }
}

void BvHistoryRecord::collectReactions(const BvMesh& mesh)
{
    const std::size_t n = mesh.nodes.size();
    reaction.assign(3 * n, 0.0);
    // Three values per node (rx, ry, mz); several constraints on one node add up.
    hasReaction.assign(n, false);
    for (const auto& entry : mesh.constraints)
    {
        if (!entry.second)
            continue;
        int nodeId = -1;
        double rx = 0.0, ry = 0.0, mz = 0.0;
        // A constraint that reports no reaction, or a node outside the ids, adds nothing.
        if (!entry.second->reaction(nodeId, rx, ry, mz) || nodeId < 0 ||
            static_cast<std::size_t>(nodeId) >= n)
            continue;
        const std::size_t id = static_cast<std::size_t>(nodeId);
        reaction[3 * id] += rx;
        reaction[3 * id + 1] += ry;
        reaction[3 * id + 2] += mz;
        hasReaction[id] = true;
    }
}

// Principal stresses by the trigonometric solution of the characteristic cubic, from the mean
// stress m and the second invariant I2. Returns pMax, pMid, pMin, m, J2, the von Mises stress
// sqrt(3 J2), the octahedral shear stress sqrt(2/3 J2) and the maximum shear stress (pMax - pMin)
// / 2.
std::array<double, 8> BvHistoryRecord::stressInvariants(double sxx, double syy, double szz, double sxy,
                                                        double syz, double sxz)
{
    const double m = (sxx + syy + szz) / 3.0;
    const double I2 = sxx * syy + sxx * szz + syy * szz - sxy * sxy - sxz * sxz - syz * syz;
    // Clamped at zero so rounding cannot give the square roots a negative argument.
    const double Q = std::max(0.0, (3.0 * m * m - I2) / 3.0);
    const double R = 0.5 * (2.0 * sxy * syz * sxz + sxx * syy * szz - sxx * syz * syz - syy * sxz * sxz -
                            szz * sxy * sxy + (2.0 * m * m - I2) * m);
    // atan2 puts theta in 0 .. pi/3, which keeps pMax >= pMid >= pMin. Uniaxial sxx = 30 gives m =
    // 10, Q = 100, R = 1000 and theta = 0, so the principal stresses are 30, 0, 0, J2 = 300, the
    // von Mises stress is 30 and the maximum shear is 15.
    const double theta = std::atan2(std::sqrt(std::max(0.0, Q * Q * Q - R * R)), R) / 3.0;
    const double sq = std::sqrt(Q);
    const double s3 = std::sqrt(3.0);
    const double pMax = m + 2.0 * sq * std::cos(theta);
    const double pMid = m - sq * (std::cos(theta) - s3 * std::sin(theta));
    const double pMin = m - sq * (std::cos(theta) + s3 * std::sin(theta));
    const double J2 =
        std::max(0.0, (sxx * sxx + syy * syy + szz * szz - sxx * syy - sxx * szz - syy * szz) / 3.0 +
                          sxy * sxy + syz * syz + sxz * sxz);
    return {pMax, pMid, pMin, m, J2, std::sqrt(3.0 * J2), std::sqrt(2.0 / 3.0 * J2), (pMax - pMin) / 2.0};
}
