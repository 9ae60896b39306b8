/*
 * Computes a six-node quadratic triangle under plane strain, with three integration points, each
 * holding its own material. compute measures displacements from the element's birth state,
 * captured by onStageStart. It multiplies them by the cached strain-displacement matrices and sums
 * stress and tangent over the points with weight |det J| / 6. output extrapolates the point
 * stresses linearly to the nodes and merges the points' plastic status into one element-wide
 * value. The geometry cache is filled on first use and cleared only by reset. Graphics draw four
 * sub-triangles and a six-segment outline at the context offsets.
 */
#include "BvElementTriangle2D6N.h"

#include "BvElementGraphics.h"
#include "BvGraphicsContext.h"
#include "BvMaterial.h"
#include "BvMesh.h"
#include "HxShape.h"

#include <Eigen/LU>
#include <cmath>
#include <stdexcept>
#include <string>

namespace
{
using Vector12d = Eigen::Matrix<double, 12, 1>;
using Matrix12d = Eigen::Matrix<double, 12, 12>;
using Vector6d = Eigen::Matrix<double, 6, 1>;

// The three integration points (xi, eta), each of weight 1/6.
const double points[3][2] = {{1.0 / 6.0, 1.0 / 6.0}, {2.0 / 3.0, 1.0 / 6.0}, {1.0 / 6.0, 2.0 / 3.0}};

// Corners 0, 1, 2 sit where l, xi and eta equal 1. Midside 3 lies between 0 and 1, midside 4
// between 1 and 2, and midside 5 between 2 and 0. At (1/6, 1/6) the values are 2/9, -1/9, -1/9,
// 4/9, 1/9, 4/9, which sum to 1.
Vector6d shapeAt(double xi, double eta)
{
    const double l = 1.0 - xi - eta;
    Vector6d N;
    N << l * (2.0 * l - 1.0), xi * (2.0 * xi - 1.0), eta * (2.0 * eta - 1.0), 4.0 * xi * l, 4.0 * xi * eta,
        4.0 * eta * l;
    return N;
}

// Derivatives of the shape functions with respect to (xi, eta).
Eigen::Matrix<double, 2, 6> shapeDerivativesAt(double xi, double eta)
{
    const double l = 1.0 - xi - eta;
    Eigen::Matrix<double, 2, 6> dN;
    // Since l = 1 - xi - eta, d l / d xi = -1. For example, dN0/dxi = (4l - 1)(-1) = 1 - 4l.
    dN << 1.0 - 4.0 * l, 4.0 * xi - 1.0, 0.0, 4.0 * (l - xi), 4.0 * eta, -4.0 * eta, //
        1.0 - 4.0 * l, 0.0, 4.0 * eta - 1.0, -4.0 * xi, 4.0 * xi, 4.0 * (l - eta);
    return dN;
}

Eigen::Matrix2d jacobianAt(const std::vector<boost::shared_ptr<BvNode>>& nodes,
                           const Eigen::Matrix<double, 2, 6>& dN)
{
    // Rows hold node coordinates, so J(i, j) is the derivative of coordinate j with respect to
    // local coordinate i.
    Eigen::Matrix<double, 6, 2> xy;
    for (int k = 0; k < 6; ++k)
        xy.row(k) << nodes[static_cast<std::size_t>(k)]->x, nodes[static_cast<std::size_t>(k)]->y;
    return dN * xy;
}

// |det J| alone, for the area and the nodal weights, which the self weight asks for at every assembly.
double detJAt(const std::vector<boost::shared_ptr<BvNode>>& nodes, double xi, double eta)
{
    // The absolute value keeps area and weights positive for either node winding.
    return std::abs(jacobianAt(nodes, shapeDerivativesAt(xi, eta)).determinant());
}

// Node k in the coordinates (r, s) = (2 xi - 1/3, 2 eta - 1/3) of the triangle of the three
// points, where the linear field through the point values S0, S1, S2 is (1 - r - s) S0 + r S1 + s S2.
const double nodeInPointTriangle[6][2] = {{-1.0 / 3.0, -1.0 / 3.0}, {5.0 / 3.0, -1.0 / 3.0},
                                          {-1.0 / 3.0, 5.0 / 3.0},  {2.0 / 3.0, -1.0 / 3.0},
                                          {2.0 / 3.0, 2.0 / 3.0},   {-1.0 / 3.0, 2.0 / 3.0}};

int flagRank(int flag)
{
    // Flag 2 outranks 1, and any other value ranks with 0.
    return flag == 2 ? 2 : (flag == 1 ? 1 : 0);
}
} // namespace

// Strain-displacement matrix and |det J| at a point.
BvElementTriangle2D6N::PointGeometry
BvElementTriangle2D6N::geometryAt(const std::vector<boost::shared_ptr<BvNode>>& nodes, double xi, double eta)
{
    const Eigen::Matrix<double, 2, 6> dN = shapeDerivativesAt(xi, eta);
    const Eigen::Matrix2d J = jacobianAt(nodes, dN);
    // Maps local shape derivatives to x and y derivatives.
    const Eigen::Matrix<double, 2, 6> dNxy = J.inverse() * dN;

    PointGeometry result;
    result.detJ = std::abs(J.determinant());
    result.B.setZero();
    for (int k = 0; k < 6; ++k)
    {
        // The rows are exx, eyy and engineering shear du/dy + dv/dx. Columns 2k and 2k+1 are ux
        // and uy of node k, in the same order as the dof list built from {Ux, Uy}.
        result.B(0, 2 * k) = dNxy(0, k);
        result.B(1, 2 * k + 1) = dNxy(1, k);
        result.B(2, 2 * k) = dNxy(1, k);
        result.B(2, 2 * k + 1) = dNxy(0, k);
    }
    return result;
}

BvElementTriangle2D6N::BvElementTriangle2D6N(int id, const std::vector<boost::shared_ptr<BvNode>>& nodes,
                                             const boost::shared_ptr<BvMaterial>& prototype,
                                             const boost::shared_ptr<BvMesh>& mesh)
    : BvElement(id, nodes, mesh), m_points(prototype, 3), m_dofs(6, {BvNode::Ux, BvNode::Uy})
{
    // Every loop over the nodes indexes 0 to 5, so any other count is rejected here.
    if (nodes.size() != 6)
        throw std::invalid_argument("BvElementTriangle2D6N: a triangle needs six nodes, got " +
                                    std::to_string(nodes.size()));
}

BvElementTriangle2D6N::~BvElementTriangle2D6N() = default;

const BvElement::DofList& BvElementTriangle2D6N::dofs() const
{
    return m_dofs.of(*this);
}

int BvElementTriangle2D6N::stiffnessDofCount() const
{
    return m_dofs.countOf(*this);
}

int BvElementTriangle2D6N::forceDofCount() const
{
    return m_dofs.countOf(*this);
}

const BvElementResult& BvElementTriangle2D6N::compute(int what)
{
    // Per-thread records: the returned reference stays valid until the next compute on the same
    // thread.
    thread_local BvElementResult result;
    thread_local const BvElementResult empty;
    const boost::shared_ptr<BvMesh> model = activeMesh();
    // A null model, or a request with neither bit, gets the empty record.
    if (!model || !(what & (StiffnessBit | ForceBit)))
        return empty;
    const bool wantForce = (what & ForceBit) != 0;
    const bool wantStiffness = (what & StiffnessBit) != 0;

    // When only stiffness is wanted, u stays zero and no strain is sent. The tangent then comes
    // from the material's current state.
    Vector12d u = Vector12d::Zero();
    if (wantForce)
        m_dofs.relative(*model, *this, u);
    // Six components in the order xx, yy, zz, xy, yz, xz. zz is written as 0, which gives plane
    // strain.
    thread_local Eigen::VectorXd strain = Eigen::VectorXd::Zero(6);

    const std::array<PointGeometry, 3>& pointGeometry = geometry();
    Matrix12d K = Matrix12d::Zero();
    Vector12d f = Vector12d::Zero();
    for (std::size_t p = 0; p < 3; ++p)
    {
        const boost::shared_ptr<BvMaterial>& material = m_points[p];
        // A point without a material contributes nothing to K or f.
        if (!material)
            continue;
        const auto& point = pointGeometry[p];
        // The reference triangle's area 1/2 is shared by three weights of 1/6. For corners (0,0),
        // (1,0), (0,1) with straight sides, detJ = 1 and the three factors sum to 1/2, the area.
        const double factor = point.detJ / 6.0;
        material->setSolverContext(model);
        if (wantForce)
        {
            const Eigen::Vector3d e = point.B * u;
            strain << e[0], e[1], 0.0, e[2], 0.0, 0.0;
            material->setStrain(strain);
            const Eigen::VectorXd& S = material->stress();
            // Stress components 0, 1 and 3 are xx, yy and xy, matching the rows of B.
            f.noalias() += factor * point.B.transpose() * Eigen::Vector3d(S[0], S[1], S[3]);
        }
        if (wantStiffness)
        {
            const Eigen::MatrixXd& T = material->tangent();
            Eigen::Matrix3d D;
            // The tangent is reduced to the xx, yy, xy rows and columns, the same components as B.
            D << T(0, 0), T(0, 1), T(0, 3), T(1, 0), T(1, 1), T(1, 3), T(3, 0), T(3, 1), T(3, 3);
            K.noalias() += factor * point.B.transpose() * D * point.B;
        }
    }

    // Parts not requested are emptied, so the shared record carries no data from an earlier call.
    if (wantStiffness)
        result.stiffness = K;
    else
        result.stiffness.resize(0, 0);
    if (wantForce)
        result.force = -f;
    else
        result.force.resize(0);
    return result;
}

const std::array<BvElementTriangle2D6N::PointGeometry, 3>& BvElementTriangle2D6N::geometry()
{
    // Built from node coordinates once. Moving nodes needs reset() to rebuild it.
    if (!m_geometryKnown)
    {
        for (std::size_t p = 0; p < 3; ++p)
            m_geometry[p] = geometryAt(nodes, points[p][0], points[p][1]);
        m_geometryKnown = true;
    }
    return m_geometry;
}

const BvElementResult& BvElementTriangle2D6N::output()
{
    thread_local BvElementResult result;
    thread_local const BvElementResult empty;
    if (!isActive())
        return empty;

    // One row per point. A point without a material, or with a shorter stress vector, leaves
    // zeros.
    Eigen::Matrix<double, 3, 6> pointStress = Eigen::Matrix<double, 3, 6>::Zero();
    bool hasStatus = false;
    int flag = 0;
    int iterations = 0;
    for (std::size_t p = 0; p < 3; ++p)
    {
        const boost::shared_ptr<BvMaterial>& material = m_points[p];
        if (!material)
            continue;
        const Eigen::VectorXd& S = material->stress();
        for (Eigen::Index c = 0; c < 6 && c < S.size(); ++c)
            pointStress(static_cast<Eigen::Index>(p), c) = S[c];
        if (!material->hasPlasticStatus())
            continue;
        const int pointFlag = material->plasticFlag();
        const int pointIterations = material->returnMapIterations();
        // The highest-ranking flag and the largest count; on a tie the earlier point stays.
        if (!hasStatus || flagRank(pointFlag) > flagRank(flag))
            flag = pointFlag;
        if (!hasStatus || pointIterations > iterations)
            iterations = pointIterations;
        hasStatus = true;
    }

    // For node 0, r = s = -1/3, giving weights 5/3, -1/3, -1/3. For midside node 4, r = s = 2/3,
    // giving -1/3, 2/3, 2/3.
    result.primaryOutput.resize(6, 6);
    for (int k = 0; k < 6; ++k)
    {
        const double r = nodeInPointTriangle[k][0];
        const double s = nodeInPointTriangle[k][1];
        result.primaryOutput.row(k) =
            (1.0 - r - s) * pointStress.row(0) + r * pointStress.row(1) + s * pointStress.row(2);
    }
    result.primaryKind = BvElementResult::Stress;

    if (hasStatus)
    {
        result.secondaryOutput.resize(6, 2);
        // Every node row gets the same element-wide flag and iteration count.
        result.secondaryOutput.col(0).setConstant(flag);
        result.secondaryOutput.col(1).setConstant(iterations);
        result.secondaryKind = BvElementResult::PlasticStatus;
    }
    else
    {
        // Cleared explicitly, so a status left in the shared record by a previous element does not
        // carry over.
        result.secondaryOutput.resize(0, 0);
        result.secondaryKind = BvElementResult::NoOutput;
    }
    return result;
}

double BvElementTriangle2D6N::measure() const
{
    double area = 0.0;
    // Summed at each point separately, since curved midsides make det J vary across the element.
    for (const auto& point : points)
        area += detJAt(nodes, point[0], point[1]) / 6.0;
    return area;
}

const Eigen::VectorXd& BvElementTriangle2D6N::nodalWeights() const
{
    thread_local Eigen::VectorXd weights;
    Vector6d sum = Vector6d::Zero();
    // Integrates each shape function over the area. For a straight-sided triangle of area A, the
    // corner weights come out 0 and the midside weights A/3.
    for (const auto& point : points)
        sum += detJAt(nodes, point[0], point[1]) / 6.0 * shapeAt(point[0], point[1]);
    // Copied into per-thread storage so a reference can be returned. It stays valid until this
    // thread's next call.
    weights = sum;
    return weights;
}

double BvElementTriangle2D6N::density() const
{
    // Read from the first point only; 0 when that point has no material.
    return m_points[0] ? m_points[0]->density() : 0.0;
}

namespace
{
// Gives every vertex the element's own class: the lowest texture coordinate among the nodes with a
// value (v >= 0). A node holds the worst class of the elements meeting there, so the lowest class
// of the element's nodes is its own (a higher one only when higher classes enclose it on every side).
void showOwnClass(std::array<HxVertex, 6>& vertices)
{
    const HxVertex* lowest = nullptr;
    for (const HxVertex& vertex : vertices)
        if (vertex.v >= 0.0 && (!lowest || vertex.u < lowest->u))
            lowest = &vertex;
    // With no node carrying a value, each vertex keeps its own coordinates.
    if (!lowest)
        return;
    const double u = lowest->u;
    const double v = lowest->v;
    for (HxVertex& vertex : vertices)
    {
        vertex.u = u;
        vertex.v = v;
    }
}
} // namespace

bool BvElementTriangle2D6N::drawsFace(const BvGraphicsContext& context)
{
    // The face is left out for result kinds 2 and 5. The outline is drawn either way.
    return context.resultKind != 2 && context.resultKind != 5;
}

BvGraphicsCounts BvElementTriangle2D6N::graphicsSize(const BvGraphicsContext& context) const
{
    BvGraphicsCounts counts;
    // Six outline segments of two indices each give 12. These counts must match what
    // appendGraphics writes.
    counts.meshEdgeVertices = 6;
    counts.meshEdgeIndices = 12;
    if (drawsFace(context))
    {
        counts.faceVertices = 6;
        counts.faceTriangles = 4;
    }
    return counts;
}

void BvElementTriangle2D6N::appendGraphics(HxShape& shape, BvGraphicsContext& context) const
{
    const double lift = BvElementGraphics::regionLift(flags);
    std::array<HxVertex, 6> vertices;
    for (std::size_t k = 0; k < 6; ++k)
        vertices[k] =
            BvElementGraphics::nodeVertex(context, *nodes[k], lift, BvElementGraphics::plainTexCoord);
    if (context.classPerFace)
        showOwnClass(vertices);

    HxShapeFace* face = BvElementGraphics::firstFace(shape);
    // With no face part, or the face not drawn, nothing is written and the face offsets stay
    // unchanged.
    if (face && drawsFace(context))
    {
        const std::int64_t v = context.offsets.faceVertices;
        for (std::size_t k = 0; k < 6; ++k)
            BvElementGraphics::setVertex(*face, v + static_cast<std::int64_t>(k), vertices[k]);
        // Corner triangles at nodes 0, 1, 2, then the middle one of the midside nodes.
        const std::int64_t t = context.offsets.faceTriangles;
        BvElementGraphics::setTriangle(*face, t, v, v + 3, v + 5);
        BvElementGraphics::setTriangle(*face, t + 1, v + 3, v + 1, v + 4);
        BvElementGraphics::setTriangle(*face, t + 2, v + 5, v + 4, v + 2);
        BvElementGraphics::setTriangle(*face, t + 3, v + 3, v + 4, v + 5);
        context.offsets.faceVertices += 6;
        context.offsets.faceTriangles += 4;
    }

    HxShapeEdge* outline = BvElementGraphics::firstMeshEdge(shape);
    if (outline)
    {
        const std::int64_t v = context.offsets.meshEdgeVertices;
        for (std::size_t k = 0; k < 6; ++k)
            BvElementGraphics::setVertex(*outline, v + static_cast<std::int64_t>(k), vertices[k]);
        // Segments around the boundary: 0-3-1-4-2-5-0.
        const int around[6] = {0, 3, 1, 4, 2, 5};
        const std::int64_t i = context.offsets.meshEdgeIndices;
        for (int j = 0; j < 6; ++j)
        {
            BvElementGraphics::setIndex(*outline, i + 2 * j, v + around[j]);
            // The modulo closes the loop: the last segment runs from node 5 back to node 0.
            BvElementGraphics::setIndex(*outline, i + 2 * j + 1, v + around[(j + 1) % 6]);
        }
        context.offsets.meshEdgeVertices += 6;
        context.offsets.meshEdgeIndices += 12;
    }
}

bool BvElementTriangle2D6N::commit()
{
    // Commit, revert and reset are handed to the point materials, and their result is returned.
    return m_points.commit();
}

bool BvElementTriangle2D6N::revert()
{
    return m_points.revert();
}

bool BvElementTriangle2D6N::reset()
{
    // Clears the geometry cache, so the next compute rebuilds B and det J from the current node
    // coordinates.
    m_geometryKnown = false;
    return m_points.reset();
}

void BvElementTriangle2D6N::onStageStart()
{
    // Stores the birth displacements that compute later subtracts.
    m_dofs.captureAtBirth(*this);
}

void BvElementTriangle2D6N::accumulateImplexError(BvImplexErrorStats& stats) const
{
    // Inactive elements add nothing to the implex error statistics.
    if (isActive())
        m_points.accumulateImplexError(stats);
}

void BvElementTriangle2D6N::evaluateImplexError()
{
    if (isActive())
        m_points.evaluateImplexError();
}
