/*
 * Tests of the report generator's data collection. Each test changes the fixture's document
 * settings or the last history record of its result mesh, calls the fixture's collect helper (or
 * BvReportGenerator directly), and checks the resulting BvReportData: which step is reported, the
 * verdict of an unfinished run, the checks of each regime, per-culvert records and supports, worst
 * points and their detail, inputs that give nothing to report, and the static model data. The
 * buildHtml and formulaBlock calls check that collected flags reach the report text.
 */
#include "ReportFixture.h"

#include "BvCulvertVerification.h"

#include <QLocale>
#include <cmath>

namespace
{
using namespace BvVerificationCases;

// Keeps the order of data.checks, so comparing against a vector tests the checks' order as well as
// which checks are present.
std::vector<int> checkIds(const BvReportData& data)
{
    std::vector<int> ids;
    for (const BvReportCheck& c : data.checks)
        ids.push_back(c.checkId);
    return ids;
}

// An empty subclass that only names the suite; document, mesh, cache, collect, last, setForces,
// setGeometry, findCheck and nodeCount all come from ReportFixture.
class BvReportCollect : public ReportFixture
{
};
} // namespace

TEST_F(BvReportCollect, stepChoice)
{
    // Each row: the argument passed to collect, the step selected in the document, and the step
    // index expected. Read from the rows: an in-range argument wins over the selection (1 with
    // selection 0 gives 1), -1 with selection 1 gives 1, and 3, 100 or a selection of 7 all give
    // the last step, 2.
    const struct
    {
        int argument;
        int selected;
        int expected;
    } cases[] = {{-1, -1, 2}, {3, -1, 2}, {100, 0, 2}, {0, -1, 0},
                 {1, 0, 1},   {-1, 1, 1}, {-1, 7, 2},  {-5, 0, 0}};
    for (const auto& c : cases)
    {
        document.setSelectedStep(c.selected);
        const BvReportData data = collect(c.argument);
        ASSERT_TRUE(data.valid) << c.argument;
        EXPECT_EQ(data.stepIndex, c.expected) << c.argument << " " << c.selected;
        // Stage equals the index, the step is one-based and lambda grows by 0.25 per step: index 2
        // gives step 3 and lambda 0.75.
        EXPECT_EQ(data.stage, c.expected) << c.argument;
        EXPECT_EQ(data.step, c.expected + 1) << c.argument;
        EXPECT_EQ(data.lambda, 0.25 * (c.expected + 1)) << c.argument;
    }
}

// A history that stops before its last stage gives no verdict, whatever its usage factors, which are
// still those of its step; the report says where the run stopped. Regression: a run cancelled in
// stage 3 of 6 printed "SATISFIED" with the usage factor of a model without its fill and traffic.
TEST_F(BvReportCollect, unfinishedHistoryHasNoVerdict)
{
    // Four steps in the document, as the expected "step 1 of 4" texts show.
    document.setNumSteps(4);
    // A tenth of case A's forces in the first step: every check passes there.
    for (int i = 0; i < 6; ++i)
        setForces(mesh->history[0], i, 0.1 * caseAPoint.N, 0.1 * caseAPoint.M);
    // The complete run is the reference: it passes, and the unfinished runs below must keep its
    // usage factor while losing the verdict.
    const BvReportData finished = collect(0);
    ASSERT_TRUE(finished.valid);
    ASSERT_TRUE(finished.satisfied);
    ASSERT_GT(finished.maxUsageFactor, 0.0);
    EXPECT_TRUE(finished.completion.complete);
    struct Case
    {
        const char* name;
        int stageCount; // of the run, 0 when the file did not store it
        const char* where;
    };
    const Case cases[] = {
        {"cut after the first stage", 3, "completed up to stage 1 of 3, step 1 of 4"},
        {"the same from a file that does not store the stage count", 0,
         "completed up to stage 1, step 1 of 4"},
    };
    // One record left and historyComplete cleared make the run unfinished; step 0 is then the last
    // record, hence finalStep.
    mesh->history.resize(1);
    mesh->historyComplete = false;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A stage count of 0 drops the "of N" from the stage part of the text, as the second case
        // expects.
        mesh->historyStageCount = c.stageCount;
        const BvReportData data = collect();
        ASSERT_TRUE(data.valid);
        EXPECT_TRUE(data.finalStep);
        EXPECT_FALSE(data.completion.complete);
        EXPECT_EQ(data.completion.completedUpTo().toStdString(), c.where);
        EXPECT_FALSE(data.satisfied);
        EXPECT_EQ(data.maxUsageFactor, finished.maxUsageFactor);
        const QString html = BvReportGenerator::buildHtml(data, {});
        EXPECT_TRUE(
            html.contains(QString::fromUtf8("NOT VERIFIED \u2014 analysis incomplete (%1)").arg(c.where)));
        EXPECT_FALSE(html.contains(">SATISFIED<"));
    }
}

TEST_F(BvReportCollect, checksFollowTheRegime)
{
    // The fixture's default gammas give the ULS regime, with check 7 listed first and then 1 to 6.
    const BvReportData uls = collect();
    EXPECT_FALSE(uls.sls);
    EXPECT_EQ(checkIds(uls), (std::vector<int>{7, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(uls.checks[1].label, "Buckling (V2)");
    EXPECT_EQ(uls.gammaM0, 1.05);
    EXPECT_EQ(uls.gammaMsoil, 1.3);

    // Setting both self-weight and generic gammas to 1.0 switches to SLS, where only checks 7 and
    // 0 remain.
    document.setGammaSelfWeight(1.0);
    document.setGammaGeneric(1.0);
    const BvReportData sls = collect();
    EXPECT_TRUE(sls.sls);
    EXPECT_EQ(checkIds(sls), (std::vector<int>{7, 0}));
    EXPECT_EQ(sls.checks[0].label, "Envelope (max)");
    EXPECT_EQ(sls.checks[1].label, "SLE stress (V1)");
}

TEST_F(BvReportCollect, culvertRecords)
{
    const BvReportData data = collect();
    ASSERT_EQ(data.culverts.size(), 2u);
    const BvReportCulvert& a = data.culverts[0];
    EXPECT_EQ(a.productIndex, 0);
    EXPECT_EQ(a.profile, "K200");
    EXPECT_EQ(a.thickness, "K200_3_0");
    EXPECT_EQ(a.category, "K200 HPA"); // the default row's category 13
    EXPECT_EQ(a.steelGrade, "S355MC");
    EXPECT_EQ(a.boltSize, "M20");
    EXPECT_EQ(a.boltClass, "10.9");
    EXPECT_EQ(a.boltsPerMetre, 10);
    EXPECT_EQ(a.soilHeight, 1.5);
    EXPECT_EQ(a.topRadius, 3.0);
    EXPECT_EQ(a.span, 6.2);
    EXPECT_TRUE(a.geometryKnown);
    const BvReportCulvert& b = data.culverts[1];
    EXPECT_EQ(b.productIndex, 1);
    EXPECT_EQ(b.profile, "K100");
    EXPECT_EQ(b.steelGrade, "S235JR");
    EXPECT_EQ(b.boltClass, "8.8");
    EXPECT_EQ(b.span, 4.1);
}

TEST_F(BvReportCollect, supportsOrderedByXAndAThirdIgnored)
{
    // Product 0: node 0 at x = 3, node 1 at x = 0, node 2 at x = -3; product 1 has no reactions.
    const struct
    {
        const char* name;
        std::vector<int> nodes; // nodes with a reaction
        double leftX, rightX;
    } cases[] = {
        {"larger x first", {0, 2}, -3.0, 3.0},
        {"smaller x first", {1, 0}, 0.0, 3.0},
        {"third ignored", {0, 1, 2}, 0.0, 3.0},
    };
    for (const auto& c : cases)
    {
        // The reaction holds three values per node and hasReaction one flag per node; both are
        // reset each case so nodes from an earlier case do not carry over.
        BvHistoryRecord& record = last();
        record.reaction.assign(3 * nodeCount, 0.0);
        record.hasReaction.assign(nodeCount, false);
        for (int n : c.nodes)
        {
            record.hasReaction[n] = true;
            // The values scale with the node number, so the support's rx and ry show which node
            // fed it.
            record.reaction[3 * n] = 1000.0 * (n + 1);
            record.reaction[3 * n + 1] = -2000.0 * (n + 1);
        }
        const BvReportData data = collect();
        const BvReportCulvert& culvert = data.culverts[0];
        EXPECT_TRUE(culvert.hasSupports) << c.name;
        ASSERT_TRUE(culvert.leftSupport.valid && culvert.rightSupport.valid) << c.name;
        EXPECT_EQ(culvert.leftSupport.x, c.leftX) << c.name;
        EXPECT_EQ(culvert.rightSupport.x, c.rightX) << c.name;
        // The reaction follows its node: node n has rx = 1000 (n + 1), ry = -2000 (n + 1).
        const int leftNode = c.leftX < -1 ? 2 : (c.leftX < 1 ? 1 : 0);
        EXPECT_EQ(culvert.leftSupport.rx, 1000.0 * (leftNode + 1)) << c.name;
        EXPECT_EQ(culvert.leftSupport.ry, -2000.0 * (leftNode + 1)) << c.name;
        EXPECT_FALSE(data.culverts[1].hasSupports) << c.name;
    }
    // A closed culvert: no reactions at all.
    last().hasReaction.assign(nodeCount, false);
    EXPECT_FALSE(collect().culverts[0].hasSupports);
}

TEST_F(BvReportCollect, worstPoint)
{
    // Equal maxima at nodes 2 and 1 of product 0: the lower index wins; all other nodes carry less.
    for (int i = 0; i < 6; ++i)
        setForces(last(), i, -1e3, 10.0);
    setForces(last(), 2, caseAPoint.N, caseAPoint.M);
    setForces(last(), 1, caseAPoint.N, caseAPoint.M);
    BvReportData data = collect();
    const BvReportCheck* v3 = findCheck(data, 2);
    ASSERT_TRUE(v3 && v3->hasWorstPoint);
    EXPECT_EQ(v3->worstNode, 1);
    EXPECT_EQ(v3->worstProduct, 0);
    // The coordinates of node 1, the lower index of the tie.
    EXPECT_EQ(v3->worstX, 0.0);
    EXPECT_EQ(v3->worstY, 3.0);
    // The worst point's detail is case A's hand-worked point (σ = |M|/W_el + |N|/A); rel. 1e-12.
    for (int id = 0; id < 8; ++id)
        EXPECT_NEAR(v3->detail.usage[static_cast<size_t>(id)], caseAPoint.uls[static_cast<size_t>(id)], 1e-12)
            << id;
    EXPECT_NEAR(v3->maxUsageFactor, caseAPoint.uls[2], 1e-12);
    EXPECT_TRUE(v3->passed);
    // checks[0] is the envelope (check 7 is collected first), so it carries the overall maximum.
    EXPECT_EQ(data.maxUsageFactor, data.checks[0].maxUsageFactor);
    EXPECT_TRUE(data.checks[0].detail.usage == BvVerificationDetail().usage); // envelope: no detail

    // A stored extreme-fibre stress is the point's σ.
    document.setGammaSelfWeight(1.0);
    document.setGammaGeneric(1.0);
    // Three stress values per node; index 3 * 2 + 2 is node 2's third value, set to 300 MPa.
    last().beamStress.assign(3 * nodeCount, 0.0);
    last().hasBeamStress.assign(nodeCount, true);
    last().beamStress[3 * 2 + 2] = 300e6;
    data = collect();
    const BvReportCheck* v1 = findCheck(data, 0);
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->worstNode, 2); // node 1 has a smaller stored stress
    EXPECT_EQ(v1->detail.sigma, 300e6);
    // With f_y 355 MPa and γM0 1.05 the limit is about 338.1 MPa, so the usage factor is about
    // 0.887.
    EXPECT_NEAR(v1->maxUsageFactor, 300.0 / (355.0 / 1.05), 1e-12); // σ / (f_y/γM0)
}

TEST_F(BvReportCollect, allZeroCheckHasItsWorstPointAtTheFirstValidNode)
{
    for (int i = 0; i < 6; ++i)
        setForces(last(), i, 0.0, 0.0);
    // Node 0 loses its forces flag, so the first valid node, and with all demands zero the worst
    // node, is node 1.
    last().hasBeamForces[0] = false;
    const BvReportData data = collect();
    ASSERT_TRUE(data.valid);
    for (const BvReportCheck& c : data.checks)
    {
        EXPECT_EQ(c.maxUsageFactor, 0.0) << c.checkId;
        EXPECT_TRUE(c.passed) << c.checkId;
        EXPECT_EQ(c.worstNode, 1) << c.checkId;
    }
    EXPECT_TRUE(data.satisfied);
}

TEST_F(BvReportCollect, nothingToReport)
{
    const struct
    {
        const char* name;
        std::function<void(std::vector<BvHistoryRecord>&)> change;
    } cases[] = {
        {"no valid usage factor", [](auto& h) { h.back().hasBeamForces.assign(nodeCount, false); }},
        {"beam forces of the wrong length", [](auto& h) { h.back().beamForces.resize(3); }},
        {"empty history", [](auto& h) { h.clear(); }},
    };
    for (const auto& c : cases)
    {
        // The history is saved and restored around each change so every case starts from the
        // fixture's history.
        const std::vector<BvHistoryRecord> history = mesh->history;
        c.change(mesh->history);
        EXPECT_FALSE(collect().valid) << c.name;
        mesh->history = history;
    }
    // A null mesh or a null build cache also gives invalid data.
    EXPECT_FALSE(BvReportGenerator::collectReportData(-1, document, nullptr, &cache).valid);
    EXPECT_FALSE(BvReportGenerator::collectReportData(-1, document, mesh.get(), nullptr).valid);
    // Confirms that the restored history is reportable again.
    EXPECT_TRUE(collect().valid);
}

// Regression: without buckling geometry V2 and V3 were 0 everywhere and reported as verified.
TEST_F(BvReportCollect, checkWithoutBucklingGeometryIsNotVerified)
{
    // The C locale fixes the number format the expected "UF = 0.000" text is written in; the
    // system default is restored at the end.
    QLocale::setDefault(QLocale::c());
    const struct
    {
        const char* name;
        std::vector<size_t> withoutGeometry;
        const char* culverts;
    } cases[] = {
        {"both products", {0, 1}, "Culvert 1, Culvert 2"},
        {"only product 1, worst point on product 0", {1}, "Culvert 2"},
    };
    for (const auto& c : cases)
    {
        // Both products get their geometry back each round, because the previous case zeroed some
        // of it.
        setGeometry(0, 3.0, 6.2);
        setGeometry(1, 2.0, 4.1);
        for (size_t p : c.withoutGeometry)
            setGeometry(p, 0.0, 0.0);
        // Product 0 carries the larger demand, so it holds every worst point.
        for (int i = 3; i < 6; ++i)
            setForces(last(), i, -10e3, 100.0);
        const BvReportData data = collect();
        ASSERT_TRUE(data.valid) << c.name;
        for (int id : {1, 2})
        {
            const BvReportCheck* check = findCheck(data, id);
            ASSERT_TRUE(check) << c.name;
            EXPECT_FALSE(check->computed) << c.name << id;
            EXPECT_FALSE(check->passed) << c.name << id;
            EXPECT_EQ(check->worstProduct, 0) << c.name;
            const QString block = BvReportGenerator::formulaBlock(*check);
            EXPECT_TRUE(block.startsWith(
                "<i>Capacity unavailable: the product buckling geometry could not be resolved.</i>"))
                << c.name << block.toStdString();
            EXPECT_TRUE(block.contains(QString("<i>Not computed for: %1.</i>").arg(c.culverts)))
                << c.name << block.toStdString();
            // The block ends in a zero usage factor only when no product has buckling geometry.
            if (c.withoutGeometry.size() == 2)
            {
                EXPECT_TRUE(block.endsWith(">UF = 0.000</span>")) << block.toStdString();
            }
        }
        // Check 3 still passes; the envelope (checks[0]) and the overall verdict fail because V2
        // and V3 were not computed.
        EXPECT_TRUE(findCheck(data, 3)->passed) << c.name;
        EXPECT_FALSE(data.checks[0].passed) << c.name;
        EXPECT_FALSE(data.satisfied) << c.name;
        const QString html = BvReportGenerator::buildHtml(data, {});
        EXPECT_TRUE(html.contains("NOT SATISFIED")) << c.name;
    }
    QLocale::setDefault(QLocale::system());
}

TEST_F(BvReportCollect, modelDataInOrder)
{
    // caseB's contents with three product rows: two K200 thicknesses and one K70.
    BvDocumentContents contents = caseB();
    auto row = [](int profile, int thickness, int grade, int size, int boltClass)
    {
        BvProductData r;
        r.profile = profile;
        r.thickness = thickness;
        r.steel_grade = grade;
        r.bolt_diameter = size;
        r.bolt_class = boltClass;
        return r;
    };
    contents.products = {row(BvProfileType::K200, BvThicknessType::K200_5_0, BvSteelGrade::S355MC,
                             BvBoltSize::M20, BvBoltClass::Class10_9),
                         row(BvProfileType::K70, BvThicknessType::K70_2_0, BvSteelGrade::S235JR,
                             BvBoltSize::M12, BvBoltClass::Class8_8),
                         row(BvProfileType::K200, BvThicknessType::K200_3_0, BvSteelGrade::S355MC,
                             BvBoltSize::M20, BvBoltClass::Class8_8)};
    contents.soilMaterials[1].name = "Sand";
    contents.customer = "ACME";
    contents.designer = "Designer";
    BvDocumentData doc;
    doc.setContents(contents);
    BvReportData data;
    // collectModelData reads only the document data; no mesh or history is involved.
    BvReportGenerator::collectModelData(data, doc);

    EXPECT_EQ(data.customer, "ACME");
    EXPECT_EQ(data.designer, "Designer");
    ASSERT_EQ(data.soilLayers.size(), 3u);
    EXPECT_TRUE(data.soilLayers[0].layingPlane);
    EXPECT_FALSE(data.soilLayers[1].layingPlane);
    EXPECT_EQ(data.soilLayers[1].name, "Sand");
    EXPECT_EQ(data.soilLayers[2].E, 5e6);
    ASSERT_EQ(data.topLayers.size(), 1u);
    EXPECT_EQ(data.topLayers[0].h, 0.1);

    // Corrugations are grouped by profile, K70 before K200, with one row per distinct thickness.
    ASSERT_EQ(data.corrugations.size(), 2u);
    EXPECT_EQ(data.corrugations[0].profile, "K70");
    EXPECT_EQ(data.corrugations[0].image, ":/main/corrugation-k70");
    ASSERT_EQ(data.corrugations[0].rows.size(), 1u);
    EXPECT_EQ(data.corrugations[1].profile, "K200");
    EXPECT_EQ(data.corrugations[1].image, ":/main/corrugation-k200");
    ASSERT_EQ(data.corrugations[1].rows.size(), 2u);
    // K200 3.0 mm before 5.0 mm; report units from the section table (A 0.00354 m²/m, I 1.3564e-6
    // m⁴/m, W_el 4.677e-5 and W_pl 6.232e-5 m³/m), rel. 1e-12.
    const BvReportThicknessRow& r = data.corrugations[1].rows[0];
    EXPECT_EQ(r.thickness, 3.0);
    EXPECT_NEAR(r.I, 1356.4, 1356.4 * 1e-12);
    EXPECT_NEAR(r.Wel, 46.77, 46.77 * 1e-12);
    EXPECT_NEAR(r.Wpl, 62.32, 62.32 * 1e-12);
    EXPECT_NEAR(r.A, 3.54, 3.54 * 1e-12);
    // The ratio is W_pl over W_el from the section table: 6.232 / 4.677, about 1.332.
    EXPECT_NEAR(r.ratio, 6.232 / 4.677, 1e-12);
    EXPECT_EQ(data.corrugations[1].rows[1].thickness, 5.0);

    // Only the two distinct steel grades are listed, S235JR first.
    ASSERT_EQ(data.steelGrades.size(), 2u);
    EXPECT_EQ(data.steelGrades[0].name, "S235JR");
    EXPECT_EQ(data.steelGrades[1].standard, "EN 10149-2:2013");
    EXPECT_EQ(data.steelGrades[1].rmMax, 550e6);
    ASSERT_EQ(data.bolts.size(), 3u); // (M12, 8.8), (M20, 8.8), (M20, 10.9)
    EXPECT_EQ(data.bolts[0].size, "M12");
    EXPECT_EQ(data.bolts[1].boltClass, "8.8");
    EXPECT_EQ(data.bolts[2].boltClass, "10.9");
    EXPECT_EQ(data.bolts[2].torqueMin, 275.0);
    EXPECT_EQ(data.bolts[2].fub, 1e9);
}
