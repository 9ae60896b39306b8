/*
 * Constructs a node at xyz, holding its model only weakly.
 */
#include "BvNode.h"

#include "BvMesh.h"

BvNode::BvNode(int id, const double xyz[3], const boost::shared_ptr<BvMesh>& mesh)
    : BvIndexedObject(id), mesh(mesh), x(xyz[0]), y(xyz[1]), z(xyz[2])
{
}

BvNode::~BvNode() = default;
