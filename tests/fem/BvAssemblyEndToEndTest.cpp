#include "BvCulvertFixture.h"
#include "BvDocumentData.h"
#include "BvEquilibriumCheck.h"
#include "BvHeadlessAnalysis.h"
#include "BvMesh.h"
#include "BvProgressMonitorInterface.h"
#include "BvThicknessType.h"
#include "BvTrafficLoadScheme.h"
#include "VantrelTestSupport.h"
#include <QString>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
const double gravity = 9.80665;

struct EndToEndCase
{
    const char* name;
    bool cornerAndTopLayer;
    // Strong soil stays elastic and every interface is tied: the steps converge to round-off.
    bool strongSoil;
};

// The document of the fixture: three soil rows (laying plane and two layers), an asphalt strip in
// the variant, self weight, LM1 traffic turned into its UDL profile and axle line loads.
void prepare(BvDocumentData& document, const EndToEndCase& c)
{
    BvDocumentContents contents = document.contents();
    contents.soilMaterials.resize(3, contents.soilMaterials[1]);
    if (c.strongSoil)
        for (size_t i = 0; i < 3; ++i)
        {
            BvSoilMaterial& row = contents.soilMaterials[i];
            row.E = 1e8 * (1.0 + 0.5 * i);
            row.rho = 1900.0 + 100.0 * i;
            row.c = 5e6;
        }
    if (c.cornerAndTopLayer)
    {
        contents.topLayers.resize(1);
        contents.topLayers[0].height = BvCulvertFixture::topLayerHeight;
        contents.topLayers[0].E = 3e9;
        contents.topLayers[0].rho = 2300.0;
    }
    contents.trafficScheme = BvTrafficLoadScheme::LM1;
    contents.gammaGeneric = 1.35;
    contents.roadLoadParams.x0 = 3.0;
    contents.analysisSettings.tieContact = c.strongSoil;
    contents.analysisSettings.numSteps = 1;
    contents.analysisSettings.numInitialSubSteps = 1;
    if (c.strongSoil)
    {
        // A residual tolerance in N/m with a negligible correction tolerance: every step ends on
        // the residual, which bounds the equilibrium error.
        contents.analysisSettings.tolR = 1e-5;
        contents.analysisSettings.tolU = 1e-14;
    }
    document.setContents(contents);
    document.regenerateTrafficLoads();
}

double triangleArea(const BvMesherDomain& d, const BvMesherDomain::triangle_quadratic_element& t)
{
    const BvMesherDomain::node &a = d.nodes[t.node0], &b = d.nodes[t.node1], &c = d.nodes[t.node2];
    return 0.5 * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Downward load active once `stage` is complete, from the fixture's geometry: area (triangles) or
// section area times length (steel) times density, g and the self-weight factor, each from its
// own stage (a footing from its latest concrete-soil interface), plus the factored surface
// loads from their stage on.
double expectedLoad(const BvMesherDomain& d, const BvDocumentData& document, int stage)
{
    int cornerStage = 0;
    for (const BvMesherDomain::cohesive_quadratic_element& c : d.cohesiveQuadraticElements)
        if (c.flags == BvMesherDomain::ConcreteSoilInterface)
            cornerStage = std::max(cornerStage, c.stage);
    const std::vector<BvSoilMaterial>& soil = document.soilMaterials();
    double mass = 0.0;
    for (const BvMesherDomain::triangle_quadratic_element& t : d.triangleQuadraticElements)
    {
        const bool concrete = t.flags == BvMesherDomain::ConcreteTriangle;
        if ((concrete ? cornerStage : t.stage) > stage)
            continue;
        double rho = soil[t.stage <= 1 ? 0 : std::min<size_t>(t.stage - 1, soil.size() - 1)].rho;
        if (concrete)
            rho = 25000.0 / gravity;
        else if (t.flags == BvMesherDomain::TopLayerTriangle)
            rho = document.topLayers()[0].rho;
        mass += triangleArea(d, t) * rho;
    }
    for (const BvMesherDomain::line_quadratic_element& l : d.lineQuadraticElements)
        if (l.stage <= stage)
        {
            const BvMesherDomain::node &a = d.nodes[l.node0], &b = d.nodes[l.node1];
            const double A = BvThicknessType::properties(document.products()[0].thickness).A;
            mass += A * std::hypot(b.x - a.x, b.y - a.y) * 7850.0;
        }
    double load = mass * gravity * document.gammaSelfWeight();
    if (stage >= BvMesh::surfaceLoadStage(document))
    {
        double surface = document.distributedLoad().points.at(0).sigma * 2.0 * BvCulvertFixture::halfWidth;
        for (const BvLineLoadPoint& p : document.lineLoad().points)
            surface += p.P;
        load += document.gammaGeneric() * surface;
    }
    return load;
}

// Keeps the solver's log: the last iteration line of each stage holds its final residual norm.
class ResidualLog : public BvProgressMonitorInterface
{
public:
    void setRange(double, double) override {}
    void log(const QString& text) override
    {
        const std::string line = text.toStdString();
        if (line.rfind("Stage ", 0) == 0)
            finalResidual.push_back(0.0);
        const size_t at = line.find("||R|| = ");
        if (at != std::string::npos && !finalResidual.empty())
            finalResidual.back() = std::stod(line.substr(at + 8));
    }
    void setProgress(double) override {}
    void setIncrement(double) override {}
    void step() override {}
    bool isCancelled() const override { return false; }

    // Per stage, the residual norm of its last iteration [N/m].
    std::vector<double> finalResidual;
};

class AssemblyEndToEnd : public ::testing::TestWithParam<EndToEndCase>
{
};
} // namespace

// After every stage the vertical support reactions carry everything active by then and the
// horizontal ones cancel. Element forces cancel in the sum, so reactions and loads differ by the
// sum of the step's residual entries. Strong soil (elastic, tied): relative 1e-8, as each step
// ends on a residual norm below 1e-5 N/m against about 5e5 N/m of load. Ordinary soil (plastic,
// frictional contact, default tolerances, so steps may end on the correction norm): within the
// stage's final residual norm.
TEST_P(AssemblyEndToEnd, reactionsBalanceTheLoadsAfterEveryStage)
{
    const EndToEndCase& c = GetParam();
    const BvCulvertFixture fixture(c.cornerAndTopLayer);
    BvDocumentData document;
    prepare(document, c);
    ASSERT_EQ(document.lineLoadPointCount(), 2u);

    ResidualLog residuals;
    VantrelTest::StreamCapture capture(std::cout);
    BvHeadlessAnalysis::Outcome run =
        BvHeadlessAnalysis::run(fixture.domain, document, fixture.skyline, &residuals);
    ASSERT_TRUE(run.solved) << run.error;
    const std::string log = capture.text();
    EXPECT_NE(log.find("[BvMesh::build] Line loads: "), std::string::npos) << log;
    if (c.cornerAndTopLayer)
    {
        EXPECT_NE(log.find("SW for concrete element shifted from stage 2 to stage 3."), std::string::npos)
            << log;
    }

    BvMesh& model = *run.model;
    const int lastStage = BvMesh::surfaceLoadStage(document);
    ASSERT_EQ(residuals.finalResidual.size(), static_cast<size_t>(lastStage + 1));
    for (int stage = 0; stage <= lastStage; ++stage)
    {
        const auto last = std::find_if(model.history.rbegin(), model.history.rend(),
                                       [stage](const BvHistoryRecord& r) { return r.stage == stage; });
        ASSERT_NE(last, model.history.rend()) << "stage " << stage;
        ASSERT_EQ(last->lambda, 1.0);
        const double expected = expectedLoad(fixture.domain, document, stage);
        // Plus 1e-12 relative for the round-off of the sums themselves.
        const double tolerance =
            c.strongSoil ? 1e-8 * expected : residuals.finalResidual[stage] + 1e-12 * expected;
        const BvEquilibriumCheck::Sums sums = BvEquilibriumCheck::sums(model, *last);
        // The loads themselves: the same sums of areas, lengths and densities in another order.
        EXPECT_NEAR(sums.loadY, -expected, 1e-11 * expected) << "stage " << stage;
        EXPECT_EQ(sums.loadX, 0.0) << "stage " << stage;
        EXPECT_NEAR(sums.reactionY, expected, tolerance) << "stage " << stage;
        EXPECT_NEAR(sums.reactionX, 0.0, tolerance) << "stage " << stage;
    }
    EXPECT_EQ(model.currentStage, lastStage) << "the checker restores the model's stage";
}

INSTANTIATE_TEST_SUITE_P(BvHeadlessAnalysis, AssemblyEndToEnd,
                         ::testing::Values(EndToEndCase{"ringStrongTied", false, true},
                                           EndToEndCase{"ringCornerTopLayerStrongTied", true, true},
                                           EndToEndCase{"ringOrdinarySoil", false, false},
                                           EndToEndCase{"ringCornerTopLayerOrdinarySoil", true, false}),
                         [](const ::testing::TestParamInfo<EndToEndCase>& info)
                         { return std::string(info.param.name); });
