/*
 * Checks that BvProductDomainCheck::isComplete accepts a freshly made test block and refuses it
 * after each single damage: an emptied quadratic element list, a leftover linear element, a node
 * id differing from its position, or an element node index outside the nodes; a null domain is
 * refused too.
 */
#include "BvProductDomainCheck.h"
#include "BvMesherDomain.h"
#include "BvTestBlock.h"

#include <functional>
#include <gtest/gtest.h>

// Regression: a builder's mesher steps report failures and return normally, so an incomplete or
// malformed domain was merged as a good build (and read out of range in the merge).
TEST(BvProductDomainCheck, refusesIncompleteAndMalformedDomains)
{
    const struct
    {
        const char* name;
        std::function<void(BvMesherDomain&)> damage;
        // The result isComplete must give for the damaged block.
        bool complete;
    } cases[] = {
        {"as built", [](BvMesherDomain&) {}, true},
        {"no soil", [](BvMesherDomain& d) { d.triangleQuadraticElements.clear(); }, false},
        {"no steel", [](BvMesherDomain& d) { d.lineQuadraticElements.clear(); }, false},
        {"no interfaces", [](BvMesherDomain& d) { d.cohesiveQuadraticElements.clear(); }, false},
        {"a linear triangle left", [](BvMesherDomain& d) { d.triangleElements.resize(1); }, false},
        {"a linear line left", [](BvMesherDomain& d) { d.lineElements.resize(1); }, false},
        {"a linear interface left", [](BvMesherDomain& d) { d.cohesiveElements.resize(1); }, false},
        {"node id not its position", [](BvMesherDomain& d) { d.nodes[3].id = 4; }, false},
        {"triangle past the nodes",
         [](BvMesherDomain& d)
         { d.triangleQuadraticElements[1].mid20 = static_cast<std::int64_t>(d.nodes.size()); },
         false},
        {"negative line node", [](BvMesherDomain& d) { d.lineQuadraticElements[0].mid = -1; }, false},
        {"interface past the nodes", [](BvMesherDomain& d) { d.cohesiveQuadraticElements[0].bMid = 1 << 30; },
         false},
    };
    for (const auto& c : cases)
    {
        // A fresh block for every case, so each damage is tested alone on an otherwise complete
        // domain.
        auto domain = BvTestBlock::make(0, 2, 0, 1, 1, 1, true);
        c.damage(*domain);
        EXPECT_EQ(BvProductDomainCheck::isComplete(domain.get()), c.complete) << c.name;
    }
    // A null pointer must be refused.
    EXPECT_FALSE(BvProductDomainCheck::isComplete(nullptr));
}
