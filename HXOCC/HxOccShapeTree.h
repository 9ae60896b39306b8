#pragma once

#include "HXOCCExport.h"
#include "HxOccShape.h"
#include "HxOccShapeTreeNode.h"

#include <boost/shared_ptr.hpp>

// The topological structure of a shape as a tree of plain nodes for a front end's tree view: each node
// names a sub-shape by type and topology-map index; its children are the sub-shapes one level down.
class HXOCC_EXPORT HxOccShapeTree
{
public:
    // Built with an explicit stack, so arbitrarily deep compounds are safe. An empty pointer or a null
    // shape gives a childless root of type TopAbs_SHAPE and index 8 ("Invalid [7]").
    explicit HxOccShapeTree(const boost::shared_ptr<HxOccShape>& shape);
    HxOccShapeTree(const HxOccShapeTree& other) = default;
    // Takes over the root's children, leaving other's root without any.
    HxOccShapeTree(HxOccShapeTree&& other) noexcept = default;
    HxOccShapeTree& operator=(const HxOccShapeTree& other) = default;
    HxOccShapeTree& operator=(HxOccShapeTree&& other) noexcept = default;
    ~HxOccShapeTree() = default;

    HxOccShapeTreeNode root;
};
