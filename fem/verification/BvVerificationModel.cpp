/*
 * Wraps a BvMesh in a small builder for the verification tests. Each add* call creates a node,
 * element, constraint or load with the next id from its own counter, sets its stage where one is
 * given, registers it with the mesh, and returns it. solve and displacement forward to the mesh;
 * displacement looks nodes up by the ids handed out in addNode.
 */
#include "BvVerificationModel.h"

#include "BvConstraintFix.h"
#include "BvConstraintImposedDof.h"
#include "BvConstraintInterface2D6N.h"
#include "BvElementBeam2D3N.h"
#include "BvElementTriangle2D6N.h"
#include "BvLoadNodal.h"
#include "BvLoadSelfWeight.h"
#include "BvMesh.h"

#include <boost/make_shared.hpp>

// The mesh is created once here, and every object added later is built against it.
BvVerificationModel::BvVerificationModel() : m_mesh(BvMesh::create()) {}

BvVerificationModel::~BvVerificationModel() = default;

// z is fixed at 0. The post-increment gives each node a distinct id from m_nextNode.
boost::shared_ptr<BvNode> BvVerificationModel::addNode(double x, double y, int stage)
{
    const double xyz[3] = {x, y, 0.0};
    auto node = boost::make_shared<BvNode>(m_nextNode++, xyz, m_mesh);
    node->stage = stage;
    m_mesh->addNode(node);
    return node;
}

boost::shared_ptr<BvElementBeam2D3N> BvVerificationModel::addBeam(const NodeList& nodes, int thicknessType,
                                                                  int stage)
{
    // Beams and triangles draw from the same m_nextElement counter, so their ids never collide.
    auto beam = boost::make_shared<BvElementBeam2D3N>(m_nextElement++, nodes, thicknessType, m_mesh);
    beam->stage = stage;
    m_mesh->addElement(beam);
    return beam;
}

boost::shared_ptr<BvElementTriangle2D6N>
BvVerificationModel::addTriangle(const NodeList& nodes, const boost::shared_ptr<BvMaterial>& material)
{
    // Unlike addBeam, no stage is set on the triangle.
    auto triangle = boost::make_shared<BvElementTriangle2D6N>(m_nextElement++, nodes, material, m_mesh);
    m_mesh->addElement(triangle);
    return triangle;
}

boost::shared_ptr<BvConstraintInterface2D6N>
BvVerificationModel::addInterface(const NodeList& nodes, const boost::shared_ptr<BvMaterial>& material)
{
    // Interfaces, fixes and imposed dofs share m_nextConstraint.
    auto interface =
        boost::make_shared<BvConstraintInterface2D6N>(m_nextConstraint++, nodes, material, m_mesh);
    m_mesh->addConstraint(interface);
    return interface;
}

boost::shared_ptr<BvConstraintFix> BvVerificationModel::addFix(const boost::shared_ptr<BvNode>& node,
                                                               bool fixX, bool fixY, bool fixRz, int stage)
{
    // The flags and stage are set before the fix is registered with the mesh.
    auto fix = boost::make_shared<BvConstraintFix>(m_nextConstraint++, node, m_mesh);
    fix->fixX = fixX;
    fix->fixY = fixY;
    fix->fixRz = fixRz;
    fix->stage = stage;
    m_mesh->addConstraint(fix);
    return fix;
}

boost::shared_ptr<BvConstraintImposedDof>
BvVerificationModel::addImposedDof(const boost::shared_ptr<BvNode>& node, int dof, double value)
{
    auto imposed = boost::make_shared<BvConstraintImposedDof>(m_nextConstraint++, node, dof, value, m_mesh);
    m_mesh->addConstraint(imposed);
    return imposed;
}

void BvVerificationModel::addNodalLoad(const boost::shared_ptr<BvNode>& node, double fx, double fy, double mz)
{
    // Nodal loads share m_nextLoad with self-weight loads and take no stage.
    m_mesh->addLoad(boost::make_shared<BvLoadNodal>(m_nextLoad++, node, fx, fy, mz, m_mesh));
}

void BvVerificationModel::addSelfWeight(const boost::shared_ptr<BvElement>& element, int stage)
{
    auto load = boost::make_shared<BvLoadSelfWeight>(m_nextLoad++, element, m_mesh);
    load->stage = stage;
    m_mesh->addLoad(load);
}

bool BvVerificationModel::solve(std::string* error)
{
    // Any message from the mesh solve goes into *error; the result is whether it succeeded.
    return m_mesh->solve(nullptr, error);
}

double BvVerificationModel::displacement(int nodeId, int dof) const
{
    // nodeId must be an id returned by addNode on this model.
    return m_mesh->displacement(*m_mesh->node(nodeId), dof);
}
