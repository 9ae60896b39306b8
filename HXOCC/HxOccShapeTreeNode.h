#pragma once

#include "HXOCCExport.h"

#include <QString>
#include <TopAbs_ShapeEnum.hxx>
#include <vector>

// One node of a shape tree: a sub-shape named by its type and its 1-based index in the tree shape's
// topology map of that type (0 when absent), with the sub-shapes one level down as children.
// Copying, moving and destroying walk the subtree without recursion, so very deep trees are safe.
struct HXOCC_EXPORT HxOccShapeTreeNode
{
    TopAbs_ShapeEnum type = TopAbs_SHAPE;
    int index = 0;
    std::vector<HxOccShapeTreeNode> children;

    HxOccShapeTreeNode() = default;
    HxOccShapeTreeNode(const HxOccShapeTreeNode& other);
    // Takes over the children, leaving other without any.
    HxOccShapeTreeNode(HxOccShapeTreeNode&& other) noexcept;
    HxOccShapeTreeNode& operator=(const HxOccShapeTreeNode& other);
    HxOccShapeTreeNode& operator=(HxOccShapeTreeNode&& other) noexcept;
    ~HxOccShapeTreeNode();

    // Appends a child of type compound, index 0; the reference is valid until the next addChild here.
    HxOccShapeTreeNode& addChild();
    // "Face [2]" for the third face of the map: the type's name and index - 1; "Invalid" outside 0..7.
    QString toQString() const;

private:
    // Moves the children out and frees the whole subtree level by level.
    void releaseChildren() noexcept;
};
