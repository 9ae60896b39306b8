/*
 * Checks the result-kind catalogue and its lookups: eight kinds with ids 0 to 7 and their
 * descriptions, per-kind component names and labels listed in the same id order, empty lists for
 * kinds outside that range, lists shared by the displacement kinds but held per thread, and the
 * factors that scale stored values for display.
 */
#include "BvResultKind.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Keeps only the id of each pair, so the tests can compare the listing order separately from the
// texts.
std::vector<int> ids(const BvResultItemList& items)
{
    std::vector<int> out;
    for (const auto& item : items)
        out.push_back(item.first);
    return out;
}
} // namespace

TEST(BvResultKind_catalogue, kindsInIdOrderWithTheirDescriptions)
{
    const BvResultItemList& kinds = resultKindNames();
    ASSERT_EQ(kinds.size(), 8u);
    EXPECT_EQ(ids(kinds), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(kinds[1].second, "Relative Displacement");
    EXPECT_EQ(kinds[5].second, "Interface Traction");
    ASSERT_EQ(resultKindDescriptions().size(), 8u);
    EXPECT_EQ(resultKindDescriptions()[6],
              "Demand/capacity ratio of the culvert verifications (steel sheet + bolted "
              "seams); must be < 1.0");
}

TEST(BvResultKind_components, orderNamesAndLabelsPerKind)
{
    // `ids` is the expected listing order, which need not be ascending: kind 3 lists component 2
    // first and kind 6 lists 7 first.
    struct Case
    {
        int kind;
        std::vector<int> ids;
        QString firstName;
        QString firstLabel;
    } cases[] = {
        {0, {0, 1, 2, 3}, "Ux", "Ux [m]"},
        {2, {0, 1, 2}, "N", "N [N/m]"},
        {3, {2, 0, 1}, "Max Abs Stress", "Max Abs Stress [N/mm^2]"},
        {4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "Sxx", "Sxx [N/mm^2]"},
        {5, {1, 0}, "Sn", "Sn [N/m^2]"},
        {6, {7, 0, 1, 2, 3, 4, 5, 6}, "Envelope (max)", "Envelope (max) [-]"},
        {7, {0, 1}, "Plastic Flag", "Plastic Flag [-]"},
        {8, {}, "", ""},
        {-1, {}, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(ids(resultComponentNames(c.kind)), c.ids);
        EXPECT_EQ(ids(resultComponentLabels(c.kind)), c.ids);
        // Kinds 8 and -1 give empty lists, and front() on an empty list is undefined, so the text
        // checks are skipped for them.
        if (c.ids.empty())
            continue;
        EXPECT_EQ(resultComponentNames(c.kind).front().second, c.firstName);
        EXPECT_EQ(resultComponentLabels(c.kind).front().second, c.firstLabel);
    }
    EXPECT_EQ(resultComponentLabels(4)[10].second, "J2 [(N/mm^2)^2]");
    EXPECT_EQ(resultComponentLabels(2)[1].second, "M [N*m/m]");
}

TEST(BvResultKind_components, displacementKindsShareOneListPerThread)
{
    EXPECT_EQ(&resultComponentNames(0), &resultComponentNames(1));
    EXPECT_EQ(&resultComponentNames(0), &resultComponentNames(0));
    const BvResultItemList* mine = &resultComponentNames(4);
    const BvResultItemList* other = nullptr;
    // A list fetched on another thread has a different address, which shows that each thread holds
    // its own copy.
    std::thread([&other] { other = &resultComponentNames(4); }).join();
    EXPECT_NE(mine, other);
}

TEST(BvResultKind_displayFactor, stressesToMegapascalOthersUnchanged)
{
    // Component 10 of kind 4 carries the label (N/mm^2)^2, so its factor is the square of the
    // stress factor: 1e-6 squared is 1e-12.
    EXPECT_EQ(resultDisplayFactor(4, 10), 1e-12);
    EXPECT_EQ(resultDisplayFactor(4, 0), 1e-6);
    EXPECT_EQ(resultDisplayFactor(3, 10), 1e-6);
    EXPECT_EQ(resultDisplayFactor(5, 0), 1.0);
    EXPECT_EQ(resultDisplayFactor(0, 3), 1.0);
}
