/*
 * Gives the shape tree node value semantics through explicit work lists instead of recursion: the
 * copy constructor copies one level at a time, and destruction and move assignment free the old
 * subtree through releaseChildren, which flattens it into one vector. Copy assignment copies into
 * a temporary and moves that in, so a throwing copy leaves the target unchanged.
 */
#include "HxOccShapeTreeNode.h"

#include <utility>

namespace
{
// A childless copy of type and index.
HxOccShapeTreeNode shallowCopy(const HxOccShapeTreeNode& source)
{
    HxOccShapeTreeNode node;
    node.type = source.type;
    node.index = source.index;
    return node;
}
} // namespace

HxOccShapeTreeNode::HxOccShapeTreeNode(const HxOccShapeTreeNode& other) : type(other.type), index(other.index)
{
    // Copies level by level; a child vector is filled completely before pointers into it are kept.
    std::vector<std::pair<const HxOccShapeTreeNode*, HxOccShapeTreeNode*>> pending{{&other, this}};
    while (!pending.empty())
    {
        const auto [source, target] = pending.back();
        pending.pop_back();
        target->children.reserve(source->children.size());
        for (const HxOccShapeTreeNode& child : source->children)
            target->children.push_back(shallowCopy(child));
        for (size_t i = 0; i < source->children.size(); ++i)
            pending.emplace_back(&source->children[i], &target->children[i]);
    }
}

HxOccShapeTreeNode::HxOccShapeTreeNode(HxOccShapeTreeNode&& other) noexcept
    : type(other.type), index(other.index), children(std::move(other.children))
{
    // Keeps the promise that other ends up childless.
    other.children.clear();
}

HxOccShapeTreeNode& HxOccShapeTreeNode::operator=(const HxOccShapeTreeNode& other)
{
    if (this != &other)
        *this = HxOccShapeTreeNode(other);
    return *this;
}

HxOccShapeTreeNode& HxOccShapeTreeNode::operator=(HxOccShapeTreeNode&& other) noexcept
{
    if (this != &other)
    {
        // The old subtree is freed iteratively before the new children arrive.
        releaseChildren();
        type = other.type;
        index = other.index;
        children = std::move(other.children);
        other.children.clear();
    }
    return *this;
}

HxOccShapeTreeNode::~HxOccShapeTreeNode()
{
    releaseChildren();
}

void HxOccShapeTreeNode::releaseChildren() noexcept
{
    // Every node taken from the work list has its children moved out first, so its own destructor
    // finds nothing to walk and the release never nests.
    std::vector<HxOccShapeTreeNode> pending = std::move(children);
    children.clear();
    while (!pending.empty())
    {
        std::vector<HxOccShapeTreeNode> grandChildren = std::move(pending.back().children);
        pending.back().children.clear();
        pending.pop_back();
        // Each child is taken over by the move constructor, which empties it, so destroying
        // grandChildren frees only empty nodes.
        for (HxOccShapeTreeNode& child : grandChildren)
            pending.push_back(std::move(child));
    }
}

HxOccShapeTreeNode& HxOccShapeTreeNode::addChild()
{
    children.emplace_back();
    HxOccShapeTreeNode& child = children.back();
    // Overrides the default TopAbs_SHAPE; the HxOccShapeTree constructor sets the real type and
    // index afterwards.
    child.type = TopAbs_COMPOUND;
    child.index = 0;
    return child;
}

QString HxOccShapeTreeNode::toQString() const
{
    static const char* const names[] = {"Compound", "CompSolid", "Solid", "Shell",
                                        "Face",     "Wire",      "Edge",  "Vertex"};
    const int typeValue = static_cast<int>(type);
    const char* name = (typeValue >= 0 && typeValue < 8) ? names[typeValue] : "Invalid";
    // Type values follow the enum order, Compound 0 to Vertex 7; an absent index 0 prints as "Edge
    // [-1]", and with field width 0 the fill character never applies.
    return QString("%1 [%2]").arg(QString::fromLatin1(name)).arg(index - 1, 0, 10, QChar(' '));
}
