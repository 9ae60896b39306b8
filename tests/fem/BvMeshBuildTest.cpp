/*
 * Tests how BvMesh::build turns a sketched mesher domain and a document into nodes, elements,
 * constraints and loads. It covers the choice of material for each triangle and interface, the
 * order of ids, supports, beam sections and their fallback, and what a rebuild resets or keeps. It
 * also checks that an unsound document is refused before the model changes, and that a bad node
 * reference leaves nothing behind. The helper distinctRows gives each soil row and top layer its
 * own density and friction, so the row that build picked can be read back from an element's
 * density or an interface's friction.
 */
#include "BvConstraintFix.h"
#include "BvConstraintInterface2D6N.h"
#include "BvDocumentData.h"
#include "BvDomainSketch.h"
#include "BvElementTriangle2D6N.h"
#include "BvException.h"
#include "BvMaterialCohesiveContactMC2D.h"
#include "BvMaterialCohesiveElastic2D.h"
#include "BvMesh.h"
#include "BvThicknessType.h"
#include "VantrelTestSupport.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>

namespace
{
const double notANumber = std::numeric_limits<double>::quiet_NaN();
// A weight of 25000 per cubic metre divided by standard gravity gives the density expected for
// concrete elements.
const double concreteDensity = 25000.0 / 9.80665;

// Three soil rows and two top layers, each told apart by its density; friction 30, 32, 34 degrees.
void distinctRows(BvDocumentData& document)
{
    // The helper starts from the document's current contents, so every field it does not set keeps
    // its default.
    BvDocumentContents contents = document.contents();
    contents.soilMaterials.resize(3);
    for (size_t i = 0; i < 3; ++i)
    {
        contents.soilMaterials[i] = BvSoilMaterial();
        contents.soilMaterials[i].name = "row " + std::to_string(i);
        // Densities 1000, 1100 and 1200 identify soil rows 0, 1 and 2 in the element tests.
        contents.soilMaterials[i].rho = 1000.0 + 100.0 * i;
        contents.soilMaterials[i].phi = 30.0 + 2.0 * i;
        contents.soilMaterials[i].c = 5000.0;
    }
    contents.topLayers.resize(2);
    contents.topLayers[0].rho = 2300.0;
    contents.topLayers[1].rho = 2400.0;
    // Three product rows with thicknesses 9, 12 and 14; the beam tests derive section areas from
    // these thicknesses.
    contents.products.resize(3);
    contents.products[0].thickness = 9;
    contents.products[1].thickness = 12;
    contents.products[2].thickness = 14;
    document.setContents(contents);
}

BvDomainSketch::Xy at(double x, double y)
{
    return BvDomainSketch::Xy(x, y);
}
} // namespace

// Material by flags and stage, first match wins: concrete, top layer (clamped to the last row),
// soil row 0 up to stage 1 and row stage - 1 above (clamped to the last row).
TEST(BvMesh_build, triangleMaterialByFlagsAndStage)
{
    // Each row gives the flags, stage and top-layer index passed to the sketch, and the density
    // build must choose. For example, flags 2 at stage 9 asks for soil row 8, which is clamped to
    // row 2 (1200). Top layer 5 is clamped to row 1 (2400). Flags 4 | 0x80 still gives concrete
    // because concrete matches first.
    struct Case
    {
        int flags, stage, topLayer;
        double density;
    } cases[] = {
        {2, 0, -1, 1000.0},   {2, 1, -1, 1000.0},          {2, 2, -1, 1100.0},
        {2, 9, -1, 1200.0},   {4, 3, -1, concreteDensity}, {4 | 0x80, 3, 0, concreteDensity},
        {0x80, 5, 0, 2300.0}, {0x80, 5, 5, 2400.0},
    };
    BvDocumentData document;
    distinctRows(document);
    BvDomainSketch sketch;
    int k = 0;
    for (const Case& c : cases)
    {
        // Each triangle sits 2 m right of the previous one, so no nodes are shared. The trailing 7
        // and 1 come back as concreteProductIndex and concreteSide.
        sketch.triangle(at(2.0 * k, 0), at(2.0 * k + 1, 0), at(2.0 * k, 1), c.flags, c.stage, c.topLayer, 7,
                        1);
        ++k;
    }
    const auto model = BvMesh::create();
    model->build(sketch.domain, document, {});
    // Build makes one element per case in sketch order, so element i belongs to case i.
    ASSERT_EQ(model->elements.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const BvElement& element = *model->elements.at(static_cast<int>(i));
        EXPECT_NEAR(element.density(), cases[i].density, 1e-9) << i;
        EXPECT_EQ(element.stage, cases[i].stage) << i;
        EXPECT_EQ(element.flags, cases[i].flags) << i;
        EXPECT_EQ(element.topLayerIndex, cases[i].topLayer) << i;
        EXPECT_EQ(element.concreteProductIndex, 7) << i;
        EXPECT_EQ(element.concreteSide, 1) << i;
    }
}

// Interfaces: tied for steel-concrete, top layer-soil and everything under tie contact; otherwise
// Mohr-Coulomb contact with the friction tan(phi) of the stage's soil row, kept out of the
// solver's IMPL-EX error control.
TEST(BvMesh_build, interfaceMaterialByFlagsStageAndTie)
{
    // soilRow is the row whose friction the contact law must carry. For example, flags 0x20 at
    // stage 3 reads row 2, and 0x40 at stage 2 reads row 1. Flags 0x10 and 0x100, and every case
    // with tie contact on, expect the tied law.
    struct Case
    {
        int flags, stage;
        bool tie;
        int soilRow; // -1: tied
    } cases[] = {
        {0x20, 3, false, 2},   {0x20, 1, false, 0}, {0x40, 2, false, 1}, {0x10, 3, false, -1},
        {0x100, 3, false, -1}, {0x20, 3, true, -1}, {0x40, 2, true, -1},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh document because setTieContact changes it.
        BvDocumentData document;
        distinctRows(document);
        document.setTieContact(c.tie);
        BvDomainSketch sketch;
        sketch.triangle(at(0, 0), at(1, 0), at(0, 1), 2, 2);
        const BvMesherDomain::triangle_quadratic_element t = sketch.domain.triangleQuadraticElements[0];
        sketch.interfaceOn(t.node0, t.node1, t.mid01, c.flags, c.stage);
        const auto model = BvMesh::create();
        model->build(sketch.domain, document, {});
        // The single interface is the only constraint, so it has id 0.
        const auto& joint = dynamic_cast<const BvConstraintInterface2D6N&>(*model->constraints.at(0));
        EXPECT_EQ(joint.stage, c.stage);
        EXPECT_EQ(joint.flags, c.flags);
        if (c.soilRow < 0)
        {
            const auto* tied = dynamic_cast<const BvMaterialCohesiveElastic2D*>(joint.material(0).get());
            ASSERT_NE(tied, nullptr) << c.flags;
            EXPECT_TRUE(tied->automaticPenalty());
            continue;
        }
        // In a contact case the Mohr-Coulomb law is expected at material index 1; a failed cast
        // stops the case.
        const auto* contact = dynamic_cast<const BvMaterialCohesiveContactMC2D*>(joint.material(1).get());
        ASSERT_NE(contact, nullptr) << c.flags;
        // Row 2, for example, gives tan(34 degrees).
        EXPECT_NEAR(contact->frictionCoefficient(), std::tan((30.0 + 2.0 * c.soilRow) * M_PI / 180.0), 1e-14);
        EXPECT_TRUE(contact->hasAutomaticPenalty());
        // Sliding points take part in the solver's IMPL-EX error control.
        EXPECT_TRUE(contact->implexErrorEstimate());
        EXPECT_TRUE(contact->isImplex());
    }
}

// Ids: triangles first, then beams; interfaces first, then supports in node order. A support
// holds only its flagged dofs and carries the node's tag and stage.
TEST(BvMesh_build, idsSupportsAndBeamThickness)
{
    BvDocumentData document;
    distinctRows(document);
    BvDomainSketch sketch;
    sketch.triangle(at(0, 0), at(1, 0), at(0, 1), 2, 2);
    sketch.triangle(at(1, 0), at(1, 1), at(0, 1), 2, 2);
    // Three beams, one on each product row 0, 1 and 2, all with flag 1.
    for (int product : {0, 1, 2})
        sketch.line(at(5, product), at(6, product), 1, product);
    const auto& t = sketch.domain.triangleQuadraticElements;
    // Four interfaces on the same edge take constraint ids 0 to 3, so the supports start at 4.
    for (int k = 0; k < 4; ++k)
        sketch.interfaceOn(t[0].node0, t[0].node1, t[0].mid01, 0x10, 1);
    BvMesherDomain::node& onlyY = sketch.domain.nodes[t[0].node0];
    onlyY.fixY = true;
    onlyY.constraintTag = 17;
    onlyY.stage = 3;
    document.setSelfWeight(false);
    BvMesherDomain::node& all = sketch.domain.nodes[t[1].node1];
    all.fixX = all.fixY = all.fixRotation = true;

    const auto model = BvMesh::create();
    // With self weight off, build must print nothing for this model.
    VantrelTest::StreamCapture capture(std::cout);
    model->build(sketch.domain, document, {});
    EXPECT_EQ(capture.text(), "");
    ASSERT_EQ(model->elements.size(), 5u);
    // The beams come after the two triangles, so ids 2, 3 and 4 carry product rows 0, 1 and 2.
    for (int id : {2, 3, 4})
    {
        const BvElement& beam = *model->elements.at(id);
        EXPECT_EQ(beam.productIndex, id - 2);
        EXPECT_EQ(beam.flags, BvMesherDomain::SteelLine);
        EXPECT_EQ(beam.sectionArea(), BvThicknessType::properties(document.products()[id - 2].thickness).A);
    }
    ASSERT_EQ(model->constraints.size(), 6u);
    // Supports follow the interfaces in node order, so the node with the lower index comes first.
    const auto& first = dynamic_cast<const BvConstraintFix&>(*model->constraints.at(4));
    EXPECT_EQ(first.nodes[0]->id, t[0].node0);
    EXPECT_FALSE(first.fixX);
    EXPECT_TRUE(first.fixY);
    EXPECT_FALSE(first.fixRz);
    EXPECT_EQ(first.tag, 17);
    EXPECT_EQ(first.stage, 3);
    const auto& second = dynamic_cast<const BvConstraintFix&>(*model->constraints.at(5));
    EXPECT_EQ(second.nodes[0]->id, t[1].node1);
    EXPECT_TRUE(second.fixX && second.fixY && second.fixRz);
    // Each domain node becomes one model node with the same id, and it keeps the stage set on the
    // domain node.
    EXPECT_EQ(model->nodes.size(), sketch.domain.nodes.size());
    EXPECT_EQ(model->nodes.at(t[0].node0)->stage, 3);
}

TEST(BvMesh_build, beamWithoutProductRowFallsBackToFirstProductWithOneWarning)
{
    BvDocumentData document;
    distinctRows(document);
    document.setSelfWeight(false);
    BvDomainSketch sketch;
    // Product indices -1 and 3 lie outside the three rows, so both fall back to row 0 (thickness
    // 9) and the warning counts 2; product 1 keeps thickness 12.
    sketch.line(at(0, 0), at(1, 0), 1, -1);
    sketch.line(at(0, 1), at(1, 1), 1, 3);
    sketch.line(at(0, 2), at(1, 2), 1, 1);
    const auto model = BvMesh::create();
    VantrelTest::StreamCapture capture(std::cout);
    model->build(sketch.domain, document, {});
    EXPECT_EQ(capture.text(),
              "[BvMesh::build] WARNING: 2 beam element(s) had no/invalid product_index; thickness "
              "fell back to product 0 (first product).\n");
    EXPECT_EQ(model->elements.at(0)->sectionArea(), BvThicknessType::properties(9).A);
    EXPECT_EQ(model->elements.at(1)->sectionArea(), BvThicknessType::properties(9).A);
    EXPECT_EQ(model->elements.at(2)->sectionArea(), BvThicknessType::properties(12).A);
}

// A rebuild replaces the objects and resets the analysis state; the step history and the model
// data stay.
TEST(BvMesh_build, rebuildKeepsHistoryAndResetsState)
{
    BvDocumentData document;
    BvDomainSketch sketch;
    sketch.triangle(at(0, 0), at(1, 0), at(0, 1), 2, 2);
    const auto model = BvMesh::create();
    // The history and modelData set here must survive the rebuild, while SP, MP, stage, lambda,
    // error text, U and the loads must be reset.
    model->history.resize(3);
    model->history[2].stage = 5;
    model->modelData.meshDensity = 2.5;
    model->SP = model->MP = 7.0;
    model->currentStage = 4;
    model->lambda = 0.5;
    model->errorText = "old";
    model->U = Eigen::VectorXd::Ones(4);
    // A stale load at id 99 must be gone after the build.
    model->loads[99] = nullptr;
    model->build(sketch.domain, document, {});
    EXPECT_EQ(model->history.size(), 3u);
    EXPECT_EQ(model->history[2].stage, 5);
    EXPECT_EQ(model->modelData.meshDensity, 2.5);
    EXPECT_EQ(model->SP, 0.0);
    EXPECT_EQ(model->MP, 0.0);
    EXPECT_EQ(model->currentStage, 0);
    EXPECT_EQ(model->lambda, 0.0);
    EXPECT_EQ(model->errorText, "");
    EXPECT_EQ(model->U.size(), 0);
    // Self weight (on by default) is the only load: one per element.
    ASSERT_EQ(model->loads.size(), 1u);
    // The self weight of the single triangle gets load id 0.
    EXPECT_EQ(model->loads.begin()->first, 0);
}

namespace
{
struct RefusalCase
{
    const char* name;
    // Applied to the contents and the domain after a first build has succeeded.
    std::function<void(BvDocumentContents&, BvMesherDomain&)> change;
    const char* message;
};

BvSoilMaterial& soilRow1(BvDocumentContents& c)
{
    return c.soilMaterials[1];
}

// The quoted soil row names are those of the default document; only the top layer is renamed, to
// "asphalt".
const RefusalCase refusalCases[] = {
    {"soilENegative", [](BvDocumentContents& c, BvMesherDomain&) { soilRow1(c).E = -1; },
     "BvMesh::build: soil row 1 \"Soil layer 1\": E = -1 must be a positive finite number."},
    {"soilENaN", [](BvDocumentContents& c, BvMesherDomain&) { soilRow1(c).E = notANumber; },
     "BvMesh::build: soil row 1 \"Soil layer 1\": E = nan must be a positive finite number."},
    {"soilPoissonHalf", [](BvDocumentContents& c, BvMesherDomain&) { soilRow1(c).poisson = 0.5; },
     "BvMesh::build: soil row 1 \"Soil layer 1\": Poisson's ratio = 0.5 must be at least 0 and less than "
     "0.5."},
    {"soilPoissonNegative", [](BvDocumentContents& c, BvMesherDomain&) { soilRow1(c).poisson = -0.1; },
     "BvMesh::build: soil row 1 \"Soil layer 1\": Poisson's ratio = -0.1 must be at least 0 and less than "
     "0.5."},
    {"soilModuliOverflow",
     [](BvDocumentContents& c, BvMesherDomain&)
     {
         // With nu = 0.4999 the bulk modulus is 1e308 / (3 * 0.0002), about 1.7e311, which
         // overflows to infinity.
         soilRow1(c).E = 1e308;
         soilRow1(c).poisson = 0.4999;
     },
     "BvMesh::build: soil row 1 \"Soil layer 1\": E = 1e+308 gives a non-finite shear or bulk modulus."},
    {"soilPhiZero", [](BvDocumentContents& c, BvMesherDomain&) { c.soilMaterials[0].phi = 0; },
     "BvMesh::build: soil row 0 \"Laying plane\": phi = 0 must lie strictly between 0 and 90 degrees."},
    {"soilPhiNinety", [](BvDocumentContents& c, BvMesherDomain&) { soilRow1(c).phi = 90; },
     "BvMesh::build: soil row 1 \"Soil layer 1\": phi = 90 must lie strictly between 0 and 90 degrees."},
    {"soilPsiInfinite", [](BvDocumentContents& c, BvMesherDomain&) { soilRow1(c).psi = INFINITY; },
     "BvMesh::build: soil row 1 \"Soil layer 1\": psi = inf must be a finite number."},
    {"soilPsiAbovePhi",
     [](BvDocumentContents& c, BvMesherDomain&)
     {
         soilRow1(c).phi = 30;
         soilRow1(c).psi = 35;
     },
     "BvMesh::build: soil row 1 \"Soil layer 1\": psi = 35 must not exceed phi = 30."},
    {"soilCohesionNegative", [](BvDocumentContents& c, BvMesherDomain&) { soilRow1(c).c = -1; },
     "BvMesh::build: soil row 1 \"Soil layer 1\": c = -1 must be zero or a positive finite number."},
    {"soilDensityNegative", [](BvDocumentContents& c, BvMesherDomain&) { soilRow1(c).rho = -2; },
     "BvMesh::build: soil row 1 \"Soil layer 1\": rho = -2 must be zero or a positive finite number."},
    {"topHeightZero", [](BvDocumentContents& c, BvMesherDomain&) { c.topLayers[0].height = 0; },
     "BvMesh::build: top-layer row 0 \"asphalt\": height = 0 must be a positive finite number."},
    {"topPoissonHalf", [](BvDocumentContents& c, BvMesherDomain&) { c.topLayers[0].poisson = 0.5; },
     "BvMesh::build: top-layer row 0 \"asphalt\": Poisson's ratio = 0.5 must be at least 0 and less than "
     "0.5."},
    {"topEZero", [](BvDocumentContents& c, BvMesherDomain&) { c.topLayers[0].E = 0; },
     "BvMesh::build: top-layer row 0 \"asphalt\": E = 0 must be a positive finite number."},
    {"topDensityNaN", [](BvDocumentContents& c, BvMesherDomain&) { c.topLayers[0].rho = notANumber; },
     "BvMesh::build: top-layer row 0 \"asphalt\": rho = nan must be zero or a positive finite number."},
    {"gammaSelfWeightNaN", [](BvDocumentContents& c, BvMesherDomain&) { c.gammaSelfWeight = notANumber; },
     "BvMesh::build: the self-weight load factor is not a finite number."},
    {"gammaGenericInfinite", [](BvDocumentContents& c, BvMesherDomain&) { c.gammaGeneric = INFINITY; },
     "BvMesh::build: the load factor of the distributed and line loads is not a finite number."},
    {"topLayerIndexNegative",
     [](BvDocumentContents&, BvMesherDomain& d) { d.triangleQuadraticElements[1].topLayer = -1; },
     "BvMesh::build: top-layer triangle 1 has no material: its top-layer index is -1."},
    {"noTopLayerRow", [](BvDocumentContents& c, BvMesherDomain&) { c.topLayers.clear(); },
     "BvMesh::build: top-layer triangle 1 (top layer 0) has no material: the document has no top-layer row."},
};

class BuildRefusals : public ::testing::TestWithParam<RefusalCase>
{
};
} // namespace

// A document or domain that cannot give every element a sound material is refused before the
// model is touched: the previous objects stay.
TEST_P(BuildRefusals, refusedWithMessageAndModelUnchanged)
{
    BvDocumentData document;
    BvDocumentContents contents = document.contents();
    // One top-layer row lets triangle 1 (flags 0x80, top layer 0) get a material on the first
    // build.
    contents.topLayers.resize(1);
    contents.topLayers[0].name = "asphalt";
    BvDomainSketch sketch;
    sketch.triangle(at(0, 0), at(1, 0), at(0, 1), 2, 2);
    sketch.triangle(at(0, 1), at(1, 1), at(0, 1.1), 0x80, 4, 0);
    const auto model = BvMesh::create();
    document.setContents(contents);
    // The first build succeeds with two elements and two self-weight loads, the state the refusal
    // must leave intact.
    model->build(sketch.domain, document, {});
    ASSERT_EQ(model->elements.size(), 2u);

    // The local contents copy is changed and then set again, because setContents takes the
    // contents as a whole.
    GetParam().change(contents, sketch.domain);
    document.setContents(contents);
    try
    {
        model->build(sketch.domain, document, {});
        ADD_FAILURE() << "no exception";
    }
    catch (const BvException& e)
    {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
        EXPECT_STREQ(e.function(), "build");
    }
    // After the refusal the elements and loads of the first build are still there.
    EXPECT_EQ(model->elements.size(), 2u);
    EXPECT_EQ(model->loads.size(), 2u);
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(BvMesh, BuildRefusals, ::testing::ValuesIn(refusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& info)
                         { return std::string(info.param.name); });

// A node reference outside the node list: the lookup fails and nothing half-built remains.
TEST(BvMesh_build, badNodeReferenceLeavesNoObjects)
{
    BvDocumentData document;
    BvDomainSketch sketch;
    sketch.triangle(at(0, 0), at(1, 0), at(0, 1), 2, 2);
    sketch.line(at(3, 0), at(4, 0), 1, 0);
    // The fixed node also asks for a support, so the check after the throw covers constraints too.
    sketch.domain.nodes[0].fixX = true;
    // Node index 1000 lies beyond the node list, so the lookup throws std::out_of_range.
    sketch.domain.lineQuadraticElements[0].mid = 1000;
    const auto model = BvMesh::create();
    model->history.resize(2);
    EXPECT_THROW(model->build(sketch.domain, document, {}), std::out_of_range);
    // Nodes, elements, constraints and loads are all empty after the failure; only the history
    // keeps its two steps.
    EXPECT_TRUE(model->nodes.empty());
    EXPECT_TRUE(model->elements.empty());
    EXPECT_TRUE(model->constraints.empty());
    EXPECT_TRUE(model->loads.empty());
    EXPECT_EQ(model->history.size(), 2u);
}
