/*
 * Six-node zero-thickness interface. frameOf takes the chord between the end-pair midpoints, and
 * rotationOf turns each node's global (ux, uy) into local (tangential, normal). jumpMatrixAt maps
 * the twelve local displacements to the jump of the second face relative to the first. compute
 * sets each point's jump, integrates traction and tangent by Simpson's rule and rotates the
 * results back to global. m_dofs supplies the displacements relative to the reference captured in
 * onStageStart, and the state of the point materials is committed, reverted and reset through
 * m_points.
 */
#include "BvConstraintInterface2D6N.h"

#include "BvElementGraphics.h"
#include "BvGraphicsContext.h"
#include "BvMaterial.h"
#include "BvMesh.h"
#include "HxShape.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace
{
using Vector12d = Eigen::Matrix<double, 12, 1>;
using Matrix12d = Eigen::Matrix<double, 12, 12>;
using Matrix2x12d = Eigen::Matrix<double, 2, 12>;

// Simpson's rule: point i at xi[i] with weight weights[i] (times L / 2).
const double xis[3] = {-1.0, 0.0, 1.0};
// The weights sum to 2, the length of [-1, 1], so the factors weight * L / 2 add up to L; for
// example, L = 3 gives 0.5, 2 and 0.5.
const double weights[3] = {1.0 / 3.0, 4.0 / 3.0, 1.0 / 3.0};

// Length of the chord and its direction cosines.
struct Frame
{
    double L;
    double c;
    double s;
};

// The chord from the midpoint of nodes 0 and 3 to that of nodes 1 and 4.
Frame frameOf(const std::vector<boost::shared_ptr<BvNode>>& nodes)
{
    const double dx = 0.5 * (nodes[1]->x + nodes[4]->x) - 0.5 * (nodes[0]->x + nodes[3]->x);
    const double dy = 0.5 * (nodes[1]->y + nodes[4]->y) - 0.5 * (nodes[0]->y + nodes[3]->y);
    Frame frame;
    frame.L = std::sqrt(dx * dx + dy * dy);
    frame.c = dx / frame.L;
    frame.s = dy / frame.L;
    return frame;
}

// Global (ux, uy) of a node to local (tangential, normal); the same block for all six nodes, so
// the element's rotation is applied node by node instead of as a mostly empty 12 x 12 matrix.
Eigen::Matrix2d rotationOf(const Frame& frame)
{
    Eigen::Matrix2d rotation;
    // The rows are the tangent (c, s) and the left normal (-s, c). Example: a chord along +y (c 0,
    // s 1) maps global (0, 1) to tangential 1, normal 0.
    rotation << frame.c, frame.s, -frame.s, frame.c;
    return rotation;
}

Vector12d toLocal(const Eigen::Matrix2d& rotation, const Vector12d& global)
{
    Vector12d local;
    for (int k = 0; k < 6; ++k)
        local.segment<2>(2 * k) = rotation * global.segment<2>(2 * k);
    return local;
}

Vector12d toGlobal(const Eigen::Matrix2d& rotation, const Vector12d& local)
{
    Vector12d global;
    for (int k = 0; k < 6; ++k)
        global.segment<2>(2 * k) = rotation.transpose() * local.segment<2>(2 * k);
    return global;
}

Matrix12d toGlobal(const Eigen::Matrix2d& rotation, const Matrix12d& local)
{
    Matrix12d global;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            global.block<2, 2>(2 * i, 2 * j) =
                rotation.transpose() * local.block<2, 2>(2 * i, 2 * j) * rotation;
    return global;
}

// Jump (tangential, normal) of the second face relative to the first, from local displacements.
Matrix2x12d jumpMatrixAt(double xi)
{
    // Quadratic shape functions of end node 0 (xi -1), end node 1 (xi +1) and middle node 2 (xi
    // 0); at xi = 0 they give 0, 0, 1.
    const double N[3] = {xi * (xi - 1.0) / 2.0, xi * (xi + 1.0) / 2.0, 1.0 - xi * xi};
    Matrix2x12d B = Matrix2x12d::Zero();
    for (int k = 0; k < 3; ++k)
    {
        // Columns 2k and 2k + 1 are node k's local tangential and normal dofs. The first face's
        // node k enters with -N and the second face's node k + 3 with +N, so the jump is second
        // minus first.
        B(0, 2 * k) = -N[k];
        B(0, 2 * (k + 3)) = N[k];
        B(1, 2 * k + 1) = -N[k];
        B(1, 2 * (k + 3) + 1) = N[k];
    }
    return B;
}
} // namespace

BvConstraintInterface2D6N::BvConstraintInterface2D6N(int id,
                                                     const std::vector<boost::shared_ptr<BvNode>>& nodes,
                                                     const boost::shared_ptr<BvMaterial>& prototype,
                                                     const boost::shared_ptr<BvMesh>& mesh)
    : BvConstraint(id, nodes, mesh), m_points(prototype, 3), m_dofs(6, {BvNode::Ux, BvNode::Uy})
{
    if (nodes.size() != 6)
        throw std::invalid_argument("BvConstraintInterface2D6N: an interface needs six nodes, got " +
                                    std::to_string(nodes.size()));
}

BvConstraintInterface2D6N::~BvConstraintInterface2D6N() = default;

const BvElement::DofList& BvConstraintInterface2D6N::dofs() const
{
    return m_dofs.of(*this);
}

int BvConstraintInterface2D6N::stiffnessDofCount() const
{
    return m_dofs.countOf(*this);
}

int BvConstraintInterface2D6N::forceDofCount() const
{
    return m_dofs.countOf(*this);
}

const BvElementResult& BvConstraintInterface2D6N::compute(int what)
{
    thread_local BvElementResult result;
    // result is not cleared: its stiffness and force are both set or resized to empty below. The
    // constant empty result answers when there is no mesh or no requested bit.
    thread_local const BvElementResult empty;
    const boost::shared_ptr<BvMesh> model = activeMesh();
    if (!model || !(what & (StiffnessBit | ForceBit)))
        return empty;
    const bool wantForce = (what & ForceBit) != 0;
    const bool wantStiffness = (what & StiffnessBit) != 0;

    const Frame frame = frameOf(nodes);
    const Eigen::Matrix2d rotation = rotationOf(frame);
    // Without the force bit, uLocal stays zero and no jump is set, so the stiffness uses the
    // tangents the points already hold.
    Vector12d uLocal = Vector12d::Zero();
    if (wantForce)
    {
        Vector12d u;
        m_dofs.relative(*model, *this, u);
        uLocal = toLocal(rotation, u);
    }
    // Kept thread_local so that the size-2 vector handed to setStrain is not allocated again for
    // every point.
    thread_local Eigen::VectorXd jump = Eigen::VectorXd::Zero(2);

    Matrix12d K = Matrix12d::Zero();
    Vector12d f = Vector12d::Zero();
    for (std::size_t p = 0; p < 3; ++p)
    {
        const boost::shared_ptr<BvMaterial>& material = m_points[p];
        // A point without a material adds nothing to K or f.
        if (!material)
            continue;
        const Matrix2x12d B = jumpMatrixAt(xis[p]);
        const double factor = weights[p] * frame.L / 2.0;
        // At each point the strain is set before the tangent is read, so with both bits the
        // tangent is read after the new trial jump.
        material->setSolverContext(model);
        if (wantForce)
        {
            jump = B * uLocal;
            material->setStrain(jump);
            // Only the first two stress components are used, as (St, Sn), and only the top-left 2
            // x 2 block of the tangent.
            const Eigen::Vector2d t = material->stress().head<2>();
            f.noalias() += factor * B.transpose() * t;
        }
        if (wantStiffness)
        {
            const Eigen::Matrix2d D = material->tangent().topLeftCorner<2, 2>();
            K.noalias() += factor * B.transpose() * D * B;
        }
    }

    if (wantStiffness)
        result.stiffness = toGlobal(rotation, K);
    else
        result.stiffness.resize(0, 0);
    if (wantForce)
        result.force = -toGlobal(rotation, f);
    else
        result.force.resize(0);
    return result;
}

const BvElementResult& BvConstraintInterface2D6N::output()
{
    thread_local BvElementResult result;
    thread_local const BvElementResult empty;
    if (!isActive())
        return empty;

    // weights / 2 gives 1/6, 2/3 and 1/6, which sum to 1. Example: point tractions 6, 0, 0 give a
    // mean of 1. A point without a material just drops its share.
    Eigen::Vector2d mean = Eigen::Vector2d::Zero();
    for (std::size_t p = 0; p < 3; ++p)
        if (m_points[p])
            mean += weights[p] / 2.0 * m_points[p]->stress().head<2>();
    result.primaryOutput.resize(6, 2);
    // Every row carries the same mean, so each of the six nodes shows it.
    result.primaryOutput.rowwise() = mean.transpose();
    result.primaryKind = BvElementResult::InterfaceTractions;
    result.secondaryOutput.resize(0, 0);
    result.secondaryKind = BvElementResult::NoOutput;
    return result;
}

bool BvConstraintInterface2D6N::drawsDiagram(const BvGraphicsContext& context) const
{
    // Requires hasOutput, result kind 5, component 0 or 1 (the sign used in appendGraphics flips
    // for 1), and diagram values in the context.
    return hasOutput() && context.resultKind == 5 && (context.component == 0 || context.component == 1) &&
           BvElementGraphics::hasDiagramValues(context);
}

BvGraphicsCounts BvConstraintInterface2D6N::graphicsSize(const BvGraphicsContext& context) const
{
    BvGraphicsCounts counts;
    if (drawsDiagram(context))
    {
        // The edge counts match the three vertices and four indices that appendGraphics writes.
        // The face counts size the diagram added over three base points.
        counts.edgeVertices = 3;
        counts.edgeIndices = 4;
        counts.faceVertices = 6;
        counts.faceTriangles = 4;
    }
    return counts;
}

double BvConstraintInterface2D6N::lift() const
{
    // The flags are tested in this order, so the first match wins; steel-concrete and steel-soil
    // both set give 0.15.
    if (flags & SteelConcreteInterface)
        return 0.15;
    if (flags & SteelSoilInterface)
        return 0.1;
    if (flags & ConcreteSoilInterface)
        return 0.05;
    return 0.0;
}

void BvConstraintInterface2D6N::appendGraphics(HxShape& shape, BvGraphicsContext& context) const
{
    HxShapeEdge* edge = BvElementGraphics::firstEdge(shape);
    if (!edge || !drawsDiagram(context))
        return;

    // Mid-line vertex j halfway between the displayed nodes j and j + 3.
    std::array<HxVertex, 3> midLine;
    for (std::size_t j = 0; j < 3; ++j)
    {
        const std::array<double, 3> a = context.deformedPosition(*nodes[j]);
        const std::array<double, 3> b = context.deformedPosition(*nodes[j + 3]);
        const std::array<double, 2> t =
            BvElementGraphics::texCoord(context, *nodes[j], BvElementGraphics::plainTexCoord);
        // The mid-line vertex takes its texture coordinate from the first face's node j.
        midLine[j] = HxVertex(0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]), lift(), 0.0, 0.0, 1.0, t[0], t[1]);
    }
    const std::int64_t v = context.offsets.edgeVertices;
    for (std::size_t j = 0; j < 3; ++j)
        BvElementGraphics::setVertex(*edge, v + static_cast<std::int64_t>(j), midLine[j]);
    const std::int64_t i = context.offsets.edgeIndices;
    // Vertex v + 2 is the middle node, so the two segments run end 0 to middle and middle to end
    // 1.
    BvElementGraphics::setIndex(*edge, i, v);
    BvElementGraphics::setIndex(*edge, i + 1, v + 2);
    BvElementGraphics::setIndex(*edge, i + 2, v + 2);
    BvElementGraphics::setIndex(*edge, i + 3, v + 1);
    // The offsets advance by exactly the edge counts that graphicsSize reported, so the next
    // element writes after these.
    context.offsets.edgeVertices += 3;
    context.offsets.edgeIndices += 4;

    HxShapeFace* face = BvElementGraphics::firstFace(shape);
    // Without a face, the mid-line stays drawn and only the diagram is skipped.
    if (!face)
        return;
    // The normal traction is drawn with its sign reversed, so equal values of St and Sn lie on
    // opposite sides of the mid-line.
    const double sign = context.component == 1 ? -1.0 : 1.0;
    std::array<HxVertex, 3> base;
    std::array<double, 3> offsets;
    // The base points run end, middle, end, following the mid-line's order.
    const std::size_t order[3] = {0, 2, 1};
    for (std::size_t j = 0; j < 3; ++j)
    {
        const BvNode& node = *nodes[order[j]];
        const std::array<double, 2> t =
            BvElementGraphics::texCoord(context, node, BvElementGraphics::diagramTexCoord);
        base[j] = midLine[order[j]];
        base[j].u = t[0];
        base[j].v = t[1];
        // Example: nodal value 2, diagramFactor 0.5 and component 1 give an offset of -1.
        offsets[j] = sign * context.value(node) * context.diagramFactor;
    }
    BvElementGraphics::appendDiagram(*face, context, base, offsets);
}

bool BvConstraintInterface2D6N::commit()
{
    // Forwards to the integration points and returns their answer.
    return m_points.commit();
}

bool BvConstraintInterface2D6N::revert()
{
    return m_points.revert();
}

bool BvConstraintInterface2D6N::reset()
{
    return m_points.reset();
}

void BvConstraintInterface2D6N::onStageStart()
{
    // Capturing here makes the jump leave out any displacement that happened before the
    // interface's stage.
    m_dofs.captureAtBirth(*this);
}

void BvConstraintInterface2D6N::accumulateImplexError(BvImplexErrorStats& stats) const
{
    // An inactive interface adds nothing to the statistics.
    if (isActive())
        m_points.accumulateImplexError(stats);
}

void BvConstraintInterface2D6N::evaluateImplexError()
{
    if (isActive())
        m_points.evaluateImplexError();
}

bool BvConstraintInterface2D6N::pressesOpenContact() const
{
    return isActive() && m_points.pressesOpenContact();
}

bool BvConstraintInterface2D6N::hasOutput() const
{
    // Only point 0 is checked; an empty material there means no output.
    return m_points[0] && m_points[0]->isContact();
}
