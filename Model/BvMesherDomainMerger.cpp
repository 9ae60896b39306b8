/*
 * Joins the product domains left to right into one battery domain. Each part is copied and shifted
 * by its offset; from the second part on, the side laid so far and the new part's side are
 * conformed first, and the new part's fixX nodes within the share tolerance of a merged fixX node
 * are mapped onto it instead of being added. Elements are then appended with their node references
 * remapped. A side that cannot be conformed raises SideMismatch naming the two products.
 */
#include "BvMesherDomainMerger.h"

#include "BvCommonSideConformer.h"
#include "BvMesherPointLocator.h"

#include <boost/make_shared.hpp>
#include <iomanip>
#include <sstream>

namespace
{

// The part's nodes moved to where the battery puts them, with its quadratic lists.
BvMesherDomain placedCopy(const BvMesherDomainMerger::Part& part)
{
    // Only the nodes and the three quadratic element lists are copied; the copy is what the
    // conformer may change, so the part's own domain stays as it was.
    BvMesherDomain placed;
    placed.nodes = part.domain->nodes;
    for (BvMesherDomain::node& n : placed.nodes)
    {
        // Only x and y are shifted; z stays as the part had it.
        n.x += part.offsetX;
        n.y += part.offsetY;
    }
    placed.lineQuadraticElements = part.domain->lineQuadraticElements;
    placed.triangleQuadraticElements = part.domain->triangleQuadraticElements;
    placed.cohesiveQuadraticElements = part.domain->cohesiveQuadraticElements;
    return placed;
}

std::string sideText(int left, int right)
{
    // Product indices are 0-based, so the text shows them plus one.
    return "The common soil side of products " + std::to_string(left + 1) + " and " +
           std::to_string(right + 1);
}

std::string mismatchText(const BvCommonSideConformer::Mismatch& m, int left, int right)
{
    std::ostringstream text;
    // Three decimals, so heights that differ by less than a millimetre print alike.
    text << std::fixed << std::setprecision(3) << "Products " << left + 1 << " and " << right + 1
         << " do not meet along their common soil side at x = " << m.x
         << " m: the soil there spans y = " << m.leftBottom << " to " << m.leftTop << " m beside product "
         << left + 1 << " and y = " << m.rightBottom << " to " << m.rightTop << " m beside product "
         << right + 1
         << ". Set their soil slopes and levels so that both soil surfaces and both bottoms meet at that "
            "side.";
    return text.str();
}

// Appends the three quadratic lists of source with node references mapped through map; ids become
// merged positions unless keepIds.
void appendElements(BvMesherDomain& target, const BvMesherDomain& source,
                    const std::vector<std::int64_t>& map, bool keepIds)
{
    // keepIds keeps each element's own id; otherwise its id is its position in the merged list,
    // for example 7 when seven elements of that kind are already there.
    const auto id = [keepIds](std::int32_t own, size_t position)
    { return keepIds ? own : static_cast<std::int32_t>(position); };
    for (BvMesherDomain::line_quadratic_element e : source.lineQuadraticElements)
    {
        // map holds a merged node position for every source node position, so an element of part 2
        // that referenced its node 0 now references wherever that node landed.
        e.node0 = map[e.node0];
        e.node1 = map[e.node1];
        e.mid = map[e.mid];
        e.id = id(e.id, target.lineQuadraticElements.size());
        target.lineQuadraticElements.push_back(e);
    }
    for (BvMesherDomain::triangle_quadratic_element e : source.triangleQuadraticElements)
    {
        for (std::int64_t* n : {&e.node0, &e.node1, &e.node2, &e.mid01, &e.mid12, &e.mid20})
            *n = map[*n];
        e.id = id(e.id, target.triangleQuadraticElements.size());
        target.triangleQuadraticElements.push_back(e);
    }
    for (BvMesherDomain::cohesive_quadratic_element e : source.cohesiveQuadraticElements)
    {
        for (std::int64_t* n : {&e.a0, &e.a1, &e.aMid, &e.b0, &e.b1, &e.bMid})
            *n = map[*n];
        e.id = id(e.id, target.cohesiveQuadraticElements.size());
        target.cohesiveQuadraticElements.push_back(e);
    }
}

} // namespace

BvMesherDomainMerger::SideMismatch::SideMismatch(const std::string& message, int leftProduct,
                                                 int rightProduct)
    : BvException(message, __FILE__, __LINE__, "BvMesherDomainMerger::merge"), m_leftProduct(leftProduct),
      m_rightProduct(rightProduct)
{
}

boost::shared_ptr<BvMesherDomain> BvMesherDomainMerger::merge(const std::vector<Part>& parts)
{
    // No parts gives a null pointer, not an empty domain.
    if (parts.empty())
        return {};
    auto merged = boost::make_shared<BvMesherDomain>();
    // With one part the node and element ids are kept; with more they become merged positions.
    const bool single = parts.size() == 1;
    for (size_t p = 0; p < parts.size(); ++p)
    {
        BvMesherDomain source = placedCopy(parts[p]);

        // Only the sides merged so far can be shared: conform them to this part's, then index their
        // fixX nodes before adding it.
        BvMesherPointLocator locator;
        // The first part has nothing to its left, so none of its nodes are looked up.
        if (p > 0)
        {
            const int left = parts[p - 1].product, right = parts[p].product;
            BvCommonSideConformer::Mismatch mismatch;
            bool conformed = false;
            try
            {
                conformed = BvCommonSideConformer::conform(*merged, source, shareTolerance, mismatch);
            }
            catch (const BvException& e)
            {
                // A conformer failure may leave both domains partly changed; it is rethrown with
                // the two products named.
                throw SideMismatch(sideText(left, right) + " could not be joined: " + e.what(), left, right);
            }
            if (!conformed)
                throw SideMismatch(mismatchText(mismatch, left, right), left, right);
            // Rebuilt for each part from the merged nodes that still carry fixX, so a side already
            // shared with an earlier part does not attract the new part's nodes.
            std::vector<BvMesherDomain::node> sides;
            for (const BvMesherDomain::node& n : merged->nodes)
                if (n.fixX)
                    sides.push_back(n);
            locator.build(sides, shareTolerance);
        }

        std::vector<std::int64_t> map(source.nodes.size());
        for (size_t i = 0; i < source.nodes.size(); ++i)
        {
            BvMesherDomain::node n = source.nodes[i];
            const int shared = (p > 0 && n.fixX) ? locator.nearest(n) : -1;
            if (shared >= 0)
            {
                BvMesherDomain::node& kept = merged->nodes[static_cast<size_t>(shared)];
                // A shared node keeps fixX only when both copies also fix y (a bottom corner,
                // say); a side node fixed in x alone becomes free in x, since it now lies inside
                // the battery.
                if (!(n.fixY && kept.fixY))
                    kept.fixX = false;
                map[i] = shared;
                continue;
            }
            // A node not shared is appended at the end, and with several parts its id becomes that
            // position.
            if (!single)
                n.id = static_cast<std::int32_t>(merged->nodes.size());
            map[i] = static_cast<std::int64_t>(merged->nodes.size());
            merged->nodes.push_back(n);
        }
        // Elements are appended only after every node of this part has a merged position.
        appendElements(*merged, source, map, single);
    }
    return merged;
}
