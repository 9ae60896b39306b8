/*
 * A three-node plane beam treated as straight along the chord of its end nodes. It has quadratic
 * shape functions, with axial strain, curvature and shear strain as generalized strains,
 * integrated with two Gauss points. compute rotates global nodal displacements into chord axes,
 * integrates the local stiffness and force, and rotates them back. output rebuilds section forces
 * at the nodes and fibre stresses from them. Displacements are read through m_dofs.relative, and
 * onStageStart calls captureAtBirth on the same object.
 */
#include "BvElementBeam2D3N.h"

#include "BvElementGraphics.h"
#include "BvGraphicsContext.h"
#include "BvMesh.h"
#include "BvProfileType.h"
#include "BvThicknessType.h"
#include "HxShape.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace
{
using Vector9d = Eigen::Matrix<double, 9, 1>;
using Matrix9d = Eigen::Matrix<double, 9, 9>;
using Matrix39d = Eigen::Matrix<double, 3, 9>;

// ±1/sqrt(3): the two-point rule integrates polynomials up to degree 3 exactly on [-1, 1].
const double gaussPoints[2] = {-0.5773502691896257, 0.5773502691896257};

// The straight beam along the chord of the end nodes.
struct Chord
{
    // Chord length, z included.
    double L;
    // c and s are the chord's direction cosines in the x-y plane. For ends (0,0) and (3,4): L = 5,
    // c = 0.6, s = 0.8.
    double c;
    double s;
    // Position of the middle node along the chord; its offset from the chord is ignored.
    double s2;
};

Chord chordOf(const std::vector<boost::shared_ptr<BvNode>>& nodes)
{
    const BvNode& n0 = *nodes[0];
    const BvNode& n1 = *nodes[1];
    const BvNode& n2 = *nodes[2];
    Chord chord;
    chord.L = std::sqrt((n1.x - n0.x) * (n1.x - n0.x) + (n1.y - n0.y) * (n1.y - n0.y) +
                        (n1.z - n0.z) * (n1.z - n0.z));
    chord.c = 1.0;
    chord.s = 0.0;
    // A chord shorter than machine epsilon keeps c = 1, s = 0, so the division below never runs on
    // a zero length.
    if (chord.L > 2.220446049250313e-16)
    {
        chord.c = (n1.x - n0.x) / chord.L;
        chord.s = (n1.y - n0.y) / chord.L;
    }
    // Projection of the middle node onto the chord. With the chord above, a middle node at (1.5,
    // 2) gives s2 = 0.9 + 1.6 = 2.5.
    chord.s2 = (n2.x - n0.x) * chord.c + (n2.y - n0.y) * chord.s;
    return chord;
}

// Global (ux, uy, rz) per node to local (u, w, theta).
Matrix9d rotationOf(const Chord& chord)
{
    Matrix9d rotation = Matrix9d::Zero();
    for (int k = 0; k < 3; ++k)
    {
        // u = c ux + s uy along the chord, w = -s ux + c uy across it; the rotation passes through
        // unchanged.
        rotation.block<3, 3>(3 * k, 3 * k) << chord.c, chord.s, 0.0, -chord.s, chord.c, 0.0, 0.0, 0.0, 1.0;
    }
    return rotation;
}

Eigen::Vector3d shapeAt(double xi)
{
    // Node 0 sits at xi = -1, node 1 at xi = +1, the middle node at xi = 0.
    return Eigen::Vector3d(xi * (xi - 1.0) / 2.0, xi * (xi + 1.0) / 2.0, 1.0 - xi * xi);
}

// ds/dxi at xi; node 0 sits at s = 0, so its term drops out.
double jacobianAt(const Chord& chord, double xi)
{
    // From s(xi) = L xi(xi+1)/2 + s2 (1 - xi^2). A centred middle node (s2 = L/2) gives a constant
    // L/2.
    return (xi + 0.5) * chord.L - 2.0 * xi * chord.s2;
}

// Generalized strains (axial strain, curvature, shear strain) from local displacements.
Matrix39d strainMatrixAt(const Chord& chord, double xi)
{
    const Eigen::Vector3d N = shapeAt(xi);
    const Eigen::Vector3d dN = Eigen::Vector3d(xi - 0.5, xi + 0.5, -2.0 * xi) / jacobianAt(chord, xi);
    Matrix39d B = Matrix39d::Zero();
    // Row 0 is du/ds, row 1 dtheta/ds, row 2 dw/ds - theta. The -N term couples rotation into the
    // shear strain.
    for (int k = 0; k < 3; ++k)
    {
        B(0, 3 * k) = dN[k];
        B(1, 3 * k + 2) = dN[k];
        B(2, 3 * k + 1) = dN[k];
        B(2, 3 * k + 2) = -N[k];
    }
    return B;
}

double shearFactorOfProfile(int profile)
{
    // Shear correction factor of the cross-section; profiles other than the two named take 0.5.
    if (profile == BvProfileType::K70)
        return 0.8;
    if (profile == BvProfileType::K100)
        return 0.75;
    return 0.5;
}
} // namespace

BvElementBeam2D3N::BvElementBeam2D3N(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
                                     int thicknessType, const boost::shared_ptr<BvMesh>& mesh)
    : BvElement(id, nodes, mesh), m_thicknessType(thicknessType), m_D(Eigen::Matrix3d::Zero()),
      m_dofs(3, {BvNode::Ux, BvNode::Uy, BvNode::Rz})
{
    // chordOf reads nodes[0] to nodes[2], so fewer nodes must be rejected before any geometry is
    // built.
    if (nodes.size() != 3)
        throw std::invalid_argument("BvElementBeam2D3N: a beam needs three nodes, got " +
                                    std::to_string(nodes.size()));
    const double k = shearFactorOfProfile(BvThicknessType::profile(thicknessType));
    const BvThicknessProperties section = BvThicknessType::properties(thicknessType);
    // The diagonal section stiffness is EA, EI, then kGA for shear.
    m_D(0, 0) = section.A * youngsModulus;
    m_D(1, 1) = section.I * youngsModulus;
    m_D(2, 2) = section.A * k * shearModulus;
    m_A = section.A;
    m_Wel = section.Wel;
}

BvElementBeam2D3N::~BvElementBeam2D3N() = default;

const BvElement::DofList& BvElementBeam2D3N::dofs() const
{
    return m_dofs.of(*this);
}

int BvElementBeam2D3N::stiffnessDofCount() const
{
    return m_dofs.countOf(*this);
}

int BvElementBeam2D3N::forceDofCount() const
{
    return m_dofs.countOf(*this);
}

const BvElementResult& BvElementBeam2D3N::compute(int what)
{
    thread_local BvElementResult result;
    thread_local const BvElementResult empty;
    const boost::shared_ptr<BvMesh> model = activeMesh();
    // An inactive beam, or a call asking for neither part, gets the shared empty record.
    if (!model || !(what & (StiffnessBit | ForceBit)))
        return empty;
    const bool wantForce = (what & ForceBit) != 0;
    const bool wantStiffness = (what & StiffnessBit) != 0;

    const Chord chord = chordOf(nodes);
    const Matrix9d rotation = rotationOf(chord);
    // Stays zero when only stiffness is asked, since the force term is then skipped.
    Vector9d uLocal = Vector9d::Zero();
    if (wantForce)
    {
        Vector9d u;
        m_dofs.relative(*model, *this, u);
        uLocal = rotation * u;
    }

    Matrix9d kLocal = Matrix9d::Zero();
    Vector9d fLocal = Vector9d::Zero();
    for (const double xi : gaussPoints)
    {
        const Matrix39d B = strainMatrixAt(chord, xi);
        // The weight of each point is 1; the absolute value keeps the contribution positive even
        // if ds/dxi turns negative.
        const double factor = std::abs(jacobianAt(chord, xi));
        if (wantStiffness)
            kLocal.noalias() += factor * B.transpose() * m_D * B;
        if (wantForce)
            fLocal.noalias() += factor * B.transpose() * (m_D * (B * uLocal));
    }

    if (wantStiffness)
        result.stiffness = rotation.transpose() * kLocal * rotation;
    else
        result.stiffness.resize(0, 0);
    if (wantForce)
        result.force = -(rotation.transpose() * fLocal);
    else
        result.force.resize(0);
    return result;
}

const BvElementResult& BvElementBeam2D3N::output()
{
    thread_local BvElementResult result;
    thread_local const BvElementResult empty;
    const boost::shared_ptr<BvMesh> model = activeMesh();
    if (!model)
        return empty;

    const Chord chord = chordOf(nodes);
    Vector9d u;
    m_dofs.relative(*model, *this, u);
    const Vector9d uLocal = rotationOf(chord) * u;
    // D B u gives (N, M, V) at each Gauss point.
    const Eigen::Vector3d q0 = m_D * (strainMatrixAt(chord, gaussPoints[0]) * uLocal);
    const Eigen::Vector3d q1 = m_D * (strainMatrixAt(chord, gaussPoints[1]) * uLocal);

    // Linear extrapolation from the Gauss points to xi = -1, +1 and 0.
    const double a = 1.3660254037844386; // (1 + sqrt 3) / 2
    const double b = 0.3660254037844386; // (sqrt 3 - 1) / 2
    // Row 0 is node 0 (xi = -1), row 1 is node 1 (xi = +1), row 2 is the middle node. For example,
    // N = 1 and 3 at the Gauss points give 0.268, 3.732 and 2.
    result.primaryOutput.resize(3, 3);
    result.primaryOutput.row(0) = (a * q0 - b * q1).transpose();
    result.primaryOutput.row(1) = (-b * q0 + a * q1).transpose();
    result.primaryOutput.row(2) = (0.5 * (q0 + q1)).transpose();
    result.primaryKind = BvElementResult::BeamForces;

    // Fibre sides. A positive M = E I dtheta/ds bends the line towards its left normal (the w axis),
    // which shortens the left fibre: sigma_left = N/A - M/Wel, sigma_right = N/A + M/Wel. Column 0,
    // the extrados of the results, is the left fibre, the side of extradosNormal(); reversing the
    // line swaps the columns. The soil side is the extrados when lines run clockwise around the
    // opening, as the builders lay them.
    const double perArea = m_A > 0.0 ? 1.0 / m_A : 0.0;
    const double perModulus = m_Wel > 0.0 ? 1.0 / m_Wel : 0.0;
    result.secondaryOutput.resize(3, 2);
    for (int k = 0; k < 3; ++k)
    {
        const double N = result.primaryOutput(k, 0);
        const double M = result.primaryOutput(k, 1);
        // For example N = 100, A = 0.01, M = 2, Wel = 0.001: left fibre 10000 - 2000 = 8000, right
        // fibre 12000.
        result.secondaryOutput(k, 0) = N * perArea - M * perModulus;
        result.secondaryOutput(k, 1) = N * perArea + M * perModulus;
    }
    result.secondaryKind = BvElementResult::BeamFibreStress;
    return result;
}

Eigen::Vector2d BvElementBeam2D3N::extradosNormal() const
{
    const Chord chord = chordOf(nodes);
    // Left normal of the chord: for c = 0.6, s = 0.8 it is (-0.8, 0.6).
    return Eigen::Vector2d(-chord.s, chord.c);
}

double BvElementBeam2D3N::measure() const
{
    // Chord length, not the arc through the middle node.
    return chordOf(nodes).L;
}

const Eigen::VectorXd& BvElementBeam2D3N::nodalWeights() const
{
    thread_local Eigen::VectorXd weights;
    const Chord chord = chordOf(nodes);
    Eigen::Vector3d sum = Eigen::Vector3d::Zero();
    for (const double xi : gaussPoints)
        sum += shapeAt(xi) * std::abs(jacobianAt(chord, xi));
    weights = sum;
    return weights;
}

// graphicsSize and appendGraphics both ask this, so the counts announced match what is written.
bool BvElementBeam2D3N::drawsDiagram(const BvGraphicsContext& context) const
{
    if (!BvElementGraphics::hasDiagramValues(context))
        return false;
    return ((context.resultKind == 2 || context.resultKind == 3) && context.component <= 2) ||
           (context.resultKind == 6 && context.component <= 7);
}

BvGraphicsCounts BvElementBeam2D3N::graphicsSize(const BvGraphicsContext& context) const
{
    BvGraphicsCounts counts;
    counts.edgeVertices = 3;
    // Two line segments as index pairs: end 0 to middle, then middle to end 1.
    counts.edgeIndices = 4;
    if (drawsDiagram(context))
    {
        // These counts must equal what appendDiagram writes for three base vertices.
        counts.faceVertices = 6;
        counts.faceTriangles = 4;
    }
    return counts;
}

void BvElementBeam2D3N::appendGraphics(HxShape& shape, BvGraphicsContext& context) const
{
    HxShapeEdge* edge = BvElementGraphics::firstEdge(shape);
    if (!edge)
        return;
    const double lift = BvElementGraphics::regionLift(flags);

    const std::int64_t v = context.offsets.edgeVertices;
    for (int k = 0; k < 3; ++k)
        BvElementGraphics::setVertex(
            *edge, v + k,
            BvElementGraphics::nodeVertex(context, *nodes[k], lift, BvElementGraphics::plainTexCoord));
    const std::int64_t i = context.offsets.edgeIndices;
    // Vertex v + 2 holds the middle node, so the polyline follows the beam's node order along its
    // length.
    BvElementGraphics::setIndex(*edge, i, v);
    BvElementGraphics::setIndex(*edge, i + 1, v + 2);
    BvElementGraphics::setIndex(*edge, i + 2, v + 2);
    BvElementGraphics::setIndex(*edge, i + 3, v + 1);
    context.offsets.edgeVertices += 3;
    context.offsets.edgeIndices += 4;

    HxShapeFace* face = BvElementGraphics::firstFace(shape);
    if (!face || !drawsDiagram(context))
        return;
    // Stresses and usage factors are drawn by magnitude; N and M with their sign reversed, so a
    // positive moment lies on the side opposite to the line's left normal.
    const bool magnitude = context.resultKind == 3 || context.resultKind == 6;
    const double sign = (context.component == 0 || context.component == 1) ? -1.0 : 1.0;
    std::array<HxVertex, 3> base;
    std::array<double, 3> offsets;
    // End, middle, end: the diagram's base points run along the line.
    const int order[3] = {0, 2, 1};
    for (int j = 0; j < 3; ++j)
    {
        const BvNode& node = *nodes[order[j]];
        base[j] = BvElementGraphics::nodeVertex(context, node, lift, BvElementGraphics::diagramTexCoord);
        const double value = context.value(node);
        // By magnitude, a value of -5 draws as 5 times the diagram factor on the same side as +5.
        offsets[j] = (magnitude ? std::abs(value) : sign * value) * context.diagramFactor;
    }
    BvElementGraphics::appendDiagram(*face, context, base, offsets);
}

void BvElementBeam2D3N::onStageStart()
{
    // The solver calls this after setting the model's stage, so the capture happens when the beam
    // becomes active.
    m_dofs.captureAtBirth(*this);
}
