// The graded lap offsets, in units of the lap offset unit (u = 1).
#include "BvLapOffsets.h"

#include <functional>
#include <gtest/gtest.h>

TEST(BvLapOffsets, rulesGiveTheHandGradings)
{
    struct Case
    {
        const char* name;
        std::function<std::vector<double>()> rule;
        std::vector<double> expected;
    };
    // Hand gradings: rising/falling i (to - from)/p; the top arc from both ends with step
    // (to - from)/(p/2 + 1) or (to - from)/((p + 1)/2); the arch with step end/(p/2 + 1) or
    // end/((p + 1)/2); on footings k = p/2 and step u/k.
    const Case cases[] = {
        {"rising, 3 plates over (0, 1)", [] { return BvLapOffsets::rising(3, 0, 1); }, {0, 1. / 3, 2. / 3}},
        {"falling, 3 plates over (0, 1)", [] { return BvLapOffsets::falling(3, 0, 1); }, {2. / 3, 1. / 3, 0}},
        {"top arc, 4 plates over (1, 3)",
         [] { return BvLapOffsets::towardsCrown(4, 1, 3); },
         {5. / 3, 7. / 3, 5. / 3, 1}},
        {"top arc, 3 plates over (1, 3)", [] { return BvLapOffsets::towardsCrown(3, 1, 3); }, {1, 2, 1}},
        {"top arc, 1 plate over (1, 3)", [] { return BvLapOffsets::towardsCrown(1, 1, 3); }, {1}},
        {"arch ring 1, 4 plates to 3", [] { return BvLapOffsets::openArch(4, 3, false); }, {1, 2, 1, 0}},
        {"arch ring 2, 4 plates to 1",
         [] { return BvLapOffsets::openArch(4, 1, true); },
         {0, 1. / 3, 2. / 3, 1. / 3}},
        {"arch, 3 plates to 3", [] { return BvLapOffsets::openArch(3, 3, false); }, {0, 1.5, 0}},
        {"footings, 7 plates",
         [] { return BvLapOffsets::footingArch(7, 1); },
         {0, 1. / 3, 2. / 3, 1, 2. / 3, 1. / 3, 0}},
        {"footings, 4 plates", [] { return BvLapOffsets::footingArch(4, 1); }, {0, 1, 0.5, 0}},
        {"footings, 2 plates get none", [] { return BvLapOffsets::footingArch(2, 1); }, {0, 0}},
        {"no plates", [] { return BvLapOffsets::rising(0, 0, 1); }, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<double> offsets = c.rule();
        ASSERT_EQ(offsets.size(), c.expected.size());
        for (size_t i = 0; i < offsets.size(); ++i)
            EXPECT_NEAR(offsets[i], c.expected[i], 1e-15) << "plate " << i;
    }
}
