#include "BvConstraintFix.h"
#include "BvDocumentData.h"
#include "BvSolverTestSupport.h"
#include "VantrelTestSupport.h"

#include <boost/smart_ptr/bad_weak_ptr.hpp>
#include <gtest/gtest.h>

using namespace SolverTest;

namespace
{
// A spring held at node 0 and pulled at node 1; with a negative tangent Newton-Raphson diverges.
boost::shared_ptr<BvMesh> springModel(bool diverging)
{
    const auto mesh = BvMesh::create();
    const auto n0 = addNode(mesh, 0), n1 = addNode(mesh, 1, 1.0);
    auto spring = boost::make_shared<Spring>(0, n0, n1, BvNode::Ux, 1.0, mesh);
    if (diverging)
        spring->tangentScale = -1.0;
    auto fix = boost::make_shared<BvConstraintFix>(0, n0, mesh);
    fix->fixX = true;
    mesh->addElement(spring);
    mesh->addConstraint(fix);
    mesh->addLoad(boost::make_shared<PointLoad>(0, n1, BvNode::Ux, 1e6, mesh));
    return mesh;
}

void configure(BvDocumentData& data, int numSteps, int numInitialSubSteps)
{
    BvDocumentContents contents = data.contents();
    contents.analysisSettings.numSteps = numSteps;
    contents.analysisSettings.numInitialSubSteps = numInitialSubSteps;
    contents.analysisSettings.maxIter = 7;
    data.setContents(contents);
}
} // namespace

TEST(BvMesh_solve, takesTheDocumentsSettingsWithAtLeastOneSubStep)
{
    // The first sub-step of a step is 1 / (numSteps * numInitialSubSteps) of the stage.
    struct Case
    {
        int numInitialSubSteps;
        const char* firstSubStep;
    } cases[] = {{0, "      Sub-step 1  lambda = 0.5  dlambda = 0.5  factor = 1"},
                 {-3, "      Sub-step 1  lambda = 0.5  dlambda = 0.5  factor = 1"},
                 {5, "      Sub-step 1  lambda = 0.1  dlambda = 0.1  factor = 1"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.numInitialSubSteps);
        const auto mesh = springModel(false);
        BvDocumentData data;
        configure(data, 2, c.numInitialSubSteps);
        RecordingMonitor monitor;
        VantrelTest::StreamCapture quiet(std::cout);
        ASSERT_TRUE(mesh->solve(data, &monitor, nullptr));
        EXPECT_EQ(mesh->history.size(), 2u);
        ASSERT_FALSE(monitor.linesStartingWith("      Sub-step 1 ").empty());
        EXPECT_EQ(monitor.linesStartingWith("      Sub-step 1 ").front(), c.firstSubStep);
    }
}

TEST(BvMesh_solve, failureTextReachesTheCallerOnlyOnFailure)
{
    VantrelTest::StreamCapture quiet(std::cout);
    // The short form uses a new document's settings: maxIter 20, tolR and tolU 0.001 (not the
    // solver's own tolU default of 0.0001).
    const auto failing = springModel(true);
    std::string error = "untouched";
    EXPECT_FALSE(failing->solve(nullptr, &error));
    EXPECT_EQ(error, failing->errorText);
    EXPECT_EQ(error.rfind("Newton-Raphson failed to converge in 20 iterations (final ||R|| = ", 0), 0u)
        << error;
    EXPECT_NE(error.find(", tolR = 0.001, final ||dU|| = "), std::string::npos) << error;
    EXPECT_EQ(error.substr(error.size() - 15), ", tolU = 0.001)") << error;
    // Without an error string a failure is still reported.
    EXPECT_FALSE(failing->solve(nullptr, nullptr));
    // Success leaves the caller's text alone.
    const auto working = springModel(false);
    EXPECT_TRUE(working->solve(nullptr, &error));
    EXPECT_EQ(error.rfind("Newton-Raphson failed", 0), 0u);
    // Passing the model's own text as the target is harmless.
    EXPECT_FALSE(failing->solve(nullptr, &failing->errorText));
    EXPECT_EQ(failing->errorText.rfind("Newton-Raphson failed", 0), 0u);
}

TEST(BvMesh_solve, modelNotOwnedBySharedPointerThrows)
{
    BvMesh loose;
    EXPECT_THROW(loose.solve(nullptr, nullptr), boost::bad_weak_ptr);
}
