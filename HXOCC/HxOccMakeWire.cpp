/*
 * Joins edges and wires greedily. perform takes the first pending item as a seed and starts a wire
 * maker with it. It then sweeps the other pending items again and again, adding each one that
 * connects, until a sweep adds nothing. A seed that joined nothing goes to unjoined, and the next
 * pending item becomes a seed. addItem adds an edge in one step and a wire edge by edge through
 * addWireItem.
 */
#include "HxOccMakeWire.h"

#include <BRepBuilderAPI_MakeWire.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <stdexcept>

namespace
{
using Item = HxOccMakeWire::item_t;

// Adds the wire's edges one by one, retrying the ones that did not fit while a pass adds something.
// Edges added before a failure stay in the maker even though the wire as a whole counts as not added.
bool addWireItem(BRepBuilderAPI_MakeWire& maker, const TopoDS_Shape& wire)
{
    std::vector<TopoDS_Edge> remaining;
    for (TopExp_Explorer it(wire, TopAbs_EDGE); it.More(); it.Next())
        remaining.push_back(TopoDS::Edge(it.Current()));
    bool progressed = true;
    while (!remaining.empty() && progressed)
    {
        std::vector<TopoDS_Edge> setAside;
        for (const TopoDS_Edge& edge : remaining)
        {
            maker.Add(edge);
            if (!maker.IsDone())
                setAside.push_back(edge);
        }
        // The loop ends once a pass places no edge, so edges that can never connect stop being
        // retried. For example, 3 remaining with 1 set aside means progress, and that one edge is
        // tried again.
        progressed = setAside.size() < remaining.size();
        remaining.swap(setAside);
    }
    return remaining.empty();
}

bool addItem(BRepBuilderAPI_MakeWire& maker, const Item& item)
{
    if (item.shape.IsNull())
        return false;
    if (item.shape.ShapeType() == TopAbs_EDGE)
    {
        maker.Add(TopoDS::Edge(item.shape));
        return maker.IsDone();
    }
    return addWireItem(maker, TopoDS::Wire(item.shape));
}
} // namespace

void HxOccMakeWire::perform(const std::vector<item_t>& items, std::vector<TopoDS_Shape>& wires,
                            std::vector<item_t>& joined, std::vector<item_t>& unjoined)
{
    std::vector<TopoDS_Shape> madeWires;
    std::vector<item_t> joinedItems;
    std::vector<item_t> unjoinedItems;
    // A single item is reported unjoined without building anything. An empty list leaves all three
    // outputs empty.
    if (items.size() == 1)
        unjoinedItems = items;
    else if (items.size() > 1)
    {
        std::vector<item_t> pending(items);
        while (!pending.empty())
        {
            const item_t seed = pending.front();
            pending.erase(pending.begin());
            if (seed.shape.IsNull())
            {
                unjoinedItems.push_back(seed);
                continue;
            }
            BRepBuilderAPI_MakeWire maker;
            // The seed is added whole, a wire in one call, unlike later wire items, which go edge
            // by edge. A seed that is neither an edge nor a wire raises in the TopoDS cast.
            if (seed.shape.ShapeType() == TopAbs_EDGE)
                maker.Add(TopoDS::Edge(seed.shape));
            else
                maker.Add(TopoDS::Wire(seed.shape));
            if (!maker.IsDone())
                throw std::logic_error("Internal error: cannot add the first item to the makeWire builder");

            // count includes the seed, so it reaches 2 only when at least one other item joined.
            int count = 1;
            while (!pending.empty())
            {
                // Items that did not fit wait for the next pass: the grown wire may accept them.
                std::vector<item_t> waiting;
                for (const item_t& item : pending)
                {
                    if (addItem(maker, item))
                    {
                        ++count;
                        joinedItems.push_back(item);
                    }
                    else
                        waiting.push_back(item);
                }
                const bool addedAny = waiting.size() < pending.size();
                pending.swap(waiting);
                if (!addedAny)
                    break;
            }

            // For example, take seed A with pending B and C, where only C connects. Pass one adds
            // C and keeps B. Pass two retries B, fails and ends the loop. count 2 keeps a wire of
            // A and C, and B becomes the next seed, later unjoined if nothing follows.
            if (count < 2)
                unjoinedItems.push_back(seed);
            else
            {
                madeWires.push_back(maker.Shape());
                joinedItems.push_back(seed);
            }
        }
    }
    wires = std::move(madeWires);
    joined = std::move(joinedItems);
    unjoined = std::move(unjoinedItems);
}
