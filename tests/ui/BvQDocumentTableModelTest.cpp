/*
 * Checks the soil-layer, top-layer, distributed-profile and line-load tables as item models over
 * the shared BvDocumentData. A parameterised case seeds the document, builds the table's model
 * together with a spy on the matching document signal, sends one edit-role setData and then
 * compares the answer, the warning text caught on std::cerr, the signal count and the resulting
 * cell. Further tests cover refused roles and indices, row headers, and QAbstractItemModelTester
 * runs through document-wide changes. A last test clamps loads to a built product's skyline, so
 * the build cache must finish a build first.
 */
#include "BvLoadPlacement.h"
#include "BvProductBuildCache.h"
#include "BvQGenericDistributedLoadProfileModel.h"
#include "BvQGenericLineLoadModel.h"
#include "BvQSoilLayerModel.h"
#include "BvQTopLayerModel.h"
#include "BvUiTestSupport.h"
#include "VantrelTestSupport.h"

#include <QSignalSpy>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>

using namespace VantrelUiTest;

namespace
{
// Selects which table model makeSubject builds; Line is also the default branch there.
enum class Table
{
    Soil,
    Top,
    Profile,
    Line
};

// The model of a table over the manager's document, and the document signal one accepted edit emits.
struct Subject
{
    std::unique_ptr<QAbstractItemModel> model;
    std::unique_ptr<QSignalSpy> changed;
};

// Each model is built over documentData() with no parent, and the spy watches the document rather
// than the model, so it counts only edits that reach the stored data.
Subject makeSubject(Table table)
{
    BvDocumentData* data = &documentData();
    switch (table)
    {
    case Table::Soil:
        return {std::make_unique<BvQSoilLayerModel>(data, nullptr),
                std::make_unique<QSignalSpy>(data, &BvDocumentData::soilMaterialChanged)};
    case Table::Top:
        return {std::make_unique<BvQTopLayerModel>(data, nullptr),
                std::make_unique<QSignalSpy>(data, &BvDocumentData::topLayerMaterialChanged)};
    case Table::Profile:
        return {std::make_unique<BvQGenericDistributedLoadProfileModel>(data, nullptr),
                std::make_unique<QSignalSpy>(data, &BvDocumentData::distributedProfilePointChanged)};
    case Table::Line:
    default:
        return {std::make_unique<BvQGenericLineLoadModel>(data, nullptr),
                std::make_unique<QSignalSpy>(data, &BvDocumentData::lineLoadPointChanged)};
    }
}

// Document states the cases start from. Soil row 1 and the first record of the other lists are edited.
void soilLayer(BvDocumentData& d, double phi, double psi)
{
    // Reads, changes and writes back the whole row, so the name and both angles arrive in one
    // setSoilMaterial call; row 1 is used because row 0 is the one headed "Laying".
    BvSoilMaterial row = d.soilMaterial(1);
    row.name = "Fill";
    row.phi = phi;
    row.psi = psi;
    d.setSoilMaterial(1, row);
}

void topLayer(BvDocumentData& d, double nu)
{
    // The count is set to 1 first so that row 0 exists before it is read and written back.
    d.setTopLayerCount(1);
    BvTopLayer layer = d.topLayer(0);
    layer.poisson = nu;
    d.setTopLayer(0, layer);
}

void profilePoints(BvDocumentData& d, size_t n)
{
    // Point i gets x = 1 + i and 1000 in column 1, so two points stand at x = 1 and x = 2.
    std::vector<BvDistributedProfilePoint> points(n);
    for (size_t i = 0; i < n; ++i)
        points[i] = {1.0 + static_cast<double>(i), 1000.0};
    d.setDistributedProfilePoints(std::move(points));
}

void oneLineLoad(BvDocumentData& d)
{
    // One wheel at x = 1 with 5000 in column 1 and width 0.4 in column 2; refused line cases
    // expect these values back.
    d.setLineLoadPoints({{1.0, 5000.0, 0.4}});
}

struct TableEditCase
{
    const char* name;
    Table table;
    std::function<void(BvDocumentData&)> setup;
    int column;
    // A QVariant lets a case send text as well as numbers, NaN and infinities; a string-typed
    // expected value switches the final check to a text comparison.
    QVariant typed;
    bool accepted;      // setData's answer, and one change signal of the document exactly then
    int checkedColumn;  // where the result is read (the edited column, or the one a rule moved)
    QVariant expected;  // the cell's edit-role value afterwards
    // Empty means the edit may write no warning row at all.
    std::string told{}; // the warning rows a corrected value gives
};

class TableModelEditTest : public DocumentTest, public ::testing::WithParamInterface<TableEditCase>
{
};

const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();
// φ = 35 and ψ = 35/3 ≈ 11.6667, so ψ lies inside [0, φ] and both limits of the ψ rule can be
// crossed.
const auto soil35 = [](BvDocumentData& d) { soilLayer(d, 35.0, 35.0 / 3.0); };
const auto onePoint = [](BvDocumentData& d) { profilePoints(d, 1); };
// A single profile point and two points behave differently under the left-end rule, as the profile
// cases show.
const auto twoPoints = [](BvDocumentData& d) { profilePoints(d, 2); };
} // namespace

TEST_P(TableModelEditTest, appliesTheColumnRule)
{
    const TableEditCase& c = GetParam();
    // Setup runs before the model and spy exist, so the seeded state is the starting point and
    // none of its signals are counted.
    c.setup(documentData());
    Subject subject = makeSubject(c.table);
    // Soil cases edit row 1 and the others their first row, matching what the setup helpers
    // filled.
    const int row = c.table == Table::Soil ? 1 : 0;
    // The capture starts just before setData, so only this edit's warning output is compared.
    VantrelTest::StreamCapture errors(std::cerr);
    EXPECT_EQ(subject.model->setData(subject.model->index(row, c.column), c.typed, Qt::EditRole), c.accepted);
    EXPECT_EQ(errors.text(), c.told);
    // An accepted edit emits exactly one document signal; a refused one, including a clamp that
    // lands on the stored value, emits none.
    EXPECT_EQ(subject.changed->count(), c.accepted ? 1 : 0);
    const QVariant shown = subject.model->index(row, c.checkedColumn).data(Qt::EditRole);
    if (c.expected.type() == QVariant::String)
        EXPECT_EQ(shown.toString(), c.expected.toString());
    else
        EXPECT_DOUBLE_EQ(shown.toDouble(), c.expected.toDouble());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TableModelEditTest,
    ::testing::Values(
        TableEditCase{"soilName", Table::Soil, soil35, 0, "Clay", true, 0, "Clay"},
        // Regression: values no soil can have were stored and only the Run refused them.
        TableEditCase{"soilENegativeRefused", Table::Soil, soil35, 1, -5.0, false, 1, 34e6},
        TableEditCase{"soilEZeroRefused", Table::Soil, soil35, 1, 0.0, false, 1, 34e6},
        TableEditCase{"soilNu", Table::Soil, soil35, 2, 0.25, true, 2, 0.25},
        TableEditCase{"soilNuZero", Table::Soil, soil35, 2, 0.0, true, 2, 0.0},
        TableEditCase{"soilNuNegativeRefused", Table::Soil, soil35, 2, -0.1, false, 2, 0.3},
        TableEditCase{"soilNuHalfRefused", Table::Soil, soil35, 2, 0.5, false, 2, 0.3},
        TableEditCase{"soilRhoNegativeRefused", Table::Soil, soil35, 3, -1.0, false, 3, 2100.0},
        TableEditCase{"soilCohesionNegativeRefused", Table::Soil, soil35, 4, -1.0, false, 4, 0.0},
        TableEditCase{"soilPhiNinetyRefused", Table::Soil, soil35, 5, 90.0, false, 5, 35.0},
        TableEditCase{"soilPhiZeroRefused", Table::Soil, soil35, 5, 0.0, false, 5, 35.0},
        TableEditCase{"soilRho", Table::Soil, soil35, 3, 1900.0, true, 3, 1900.0},
        TableEditCase{"soilCohesion", Table::Soil, soil35, 4, 5000.0, true, 4, 5000.0},
        TableEditCase{"soilPhiAbovePsiKeepsPsi", Table::Soil, soil35, 5, 20.0, true, 6, 35.0 / 3.0},
        TableEditCase{
            "soilPhiBelowPsiLowersPsi", Table::Soil, soil35, 5, 10.0, true, 6, 10.0,
            "[Soil layers] WARNING: soil row 1 \"Fill\": friction angle \u03c6 = 10\u00b0 is below the "
            "dilation angle \u03c8 = 11.6667\u00b0: \u03c8 = 10\u00b0 is used.\n"},
        TableEditCase{
            "soilPsiRaisedToZero", Table::Soil, soil35, 6, -5.0, true, 6, 0.0,
            "[Soil layers] WARNING: soil row 1 \"Fill\": dilation angle \u03c8 = -5\u00b0 is outside "
            "0\u00b0 to the friction angle \u03c6 = 35\u00b0: 0\u00b0 is used.\n"},
        TableEditCase{
            "soilPsiLoweredToPhi", Table::Soil, soil35, 6, 40.0, true, 6, 35.0,
            "[Soil layers] WARNING: soil row 1 \"Fill\": dilation angle \u03c8 = 40\u00b0 is outside "
            "0\u00b0 to the friction angle \u03c6 = 35\u00b0: 35\u00b0 is used.\n"},
        TableEditCase{"soilPsiClampedEqualIsNoChange", Table::Soil,
                      [](BvDocumentData& d) { soilLayer(d, 35, 35); }, 6, 40.0, false, 6, 35.0},
        TableEditCase{"soilEqualValueRefused", Table::Soil, soil35, 5, 35.0, false, 5, 35.0},
        TableEditCase{"soilNaNRefused", Table::Soil, soil35, 5, notANumber, false, 5, 35.0},
        TableEditCase{"soilInfinityRefused", Table::Soil, soil35, 1, infinity, false, 1, 34e6},
        TableEditCase{"soilTextRefused", Table::Soil, soil35, 5, "abc", false, 5, 35.0},
        TableEditCase{"topName", Table::Top, [](BvDocumentData& d) { topLayer(d, 0.2); }, 0, "Asphalt", true,
                      0, "Asphalt"},
        TableEditCase{"topHeightZeroRefused", Table::Top, [](BvDocumentData& d) { topLayer(d, 0.2); }, 1, 0.0,
                      false, 1, 0.1},
        TableEditCase{"topHeight", Table::Top, [](BvDocumentData& d) { topLayer(d, 0.2); }, 1, 0.05, true, 1,
                      0.05},
        TableEditCase{"topENegativeRefused", Table::Top, [](BvDocumentData& d) { topLayer(d, 0.2); }, 2, -1.0,
                      false, 2, 3e10},
        TableEditCase{"topNu", Table::Top, [](BvDocumentData& d) { topLayer(d, 0.2); }, 3, 0.35, true, 3,
                      0.35},
        TableEditCase{"topNuHighRefused", Table::Top, [](BvDocumentData& d) { topLayer(d, 0.2); }, 3, 0.7,
                      false, 3, 0.2},
        TableEditCase{"topNuHalfRefused", Table::Top, [](BvDocumentData& d) { topLayer(d, 0.2); }, 3, 0.5,
                      false, 3, 0.2},
        TableEditCase{"topNuNegativeRefused", Table::Top, [](BvDocumentData& d) { topLayer(d, 0.2); }, 3,
                      -2.0, false, 3, 0.2},
        TableEditCase{"topRhoNegativeRefused", Table::Top, [](BvDocumentData& d) { topLayer(d, 0.2); }, 4,
                      -1.0, false, 4, 2500.0},
        TableEditCase{"topRhoZero", Table::Top, [](BvDocumentData& d) { topLayer(d, 0.2); }, 4, 0.0, true, 4,
                      0.0},
        TableEditCase{"topInfinityRefused", Table::Top, [](BvDocumentData& d) { topLayer(d, 0.2); }, 1,
                      infinity, false, 1, 0.1},
        TableEditCase{"profileSinglePointKeepsNegativeX", Table::Profile, onePoint, 0, -3.0, true, 0, -3.0},
        TableEditCase{
            "profileTwoPointsClampX", Table::Profile, twoPoints, 0, -3.0, true, 0, 0.0,
            "[Loads] WARNING: Distributed-load point 1 (x = -3 m) lies beyond the model's left end at x "
            "= 0: it is moved to x = 0 m.\n"},
        TableEditCase{"profileSigma", Table::Profile, twoPoints, 1, -250.0, true, 1, -250.0},
        TableEditCase{"profileNaNRefused", Table::Profile, twoPoints, 1, notANumber, false, 1, 1000.0},
        TableEditCase{"profileTextRefused", Table::Profile, twoPoints, 0, "x", false, 0, 1.0},
        TableEditCase{
            "lineXKeepsTheWholeWheelRightOfZero", Table::Line, oneLineLoad, 0, -3.0, true, 0, 0.2,
            "[Loads] WARNING: Wheel 1 (x = -3 m, width 0.4 m) would lie partly beyond the model's left "
            "end at x = 0: it is moved to x = 0.2 m, so that its whole width is loaded.\n"},
        TableEditCase{"lineP", Table::Line, oneLineLoad, 1, -100.0, true, 1, -100.0},
        TableEditCase{"lineWidthRaised", Table::Line, oneLineLoad, 2, 0.0, true, 2, 1e-6,
                      "[Loads] WARNING: Wheel 1: width 0 m is below the minimum 1e-06 m: 1e-06 m is used.\n"},
        TableEditCase{"lineMinusInfinityRefused", Table::Line, oneLineLoad, 1, -infinity, false, 1, 5000.0},
        TableEditCase{"lineEqualRefused", Table::Line, oneLineLoad, 2, 0.4, false, 2, 0.4}),
    [](const ::testing::TestParamInfo<TableEditCase>& info) { return std::string(info.param.name); });

// Only Qt::EditRole on a valid index is accepted; index(5, 1) lies past the soil rows, and even
// row 0, the "Laying" row, is selectable, editable and enabled.
TEST_F(DocumentTest, TableModels_refuseEditsOutsideTheEditRoleAndTheRows)
{
    BvQSoilLayerModel model(&documentData(), nullptr);
    EXPECT_FALSE(model.setData(model.index(1, 1), 1.0, Qt::DisplayRole));
    EXPECT_FALSE(model.setData(QModelIndex(), 1.0, Qt::EditRole));
    EXPECT_FALSE(model.index(5, 1).isValid());
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
    EXPECT_EQ(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
}

TEST_F(DocumentTest, TableModels_numberTheirRows)
{
    // Two layers give three soil rows: row 0 headed "Laying", then 1 and 2. Top layers number from
    // 1 at row 0 and return integers rather than text.
    documentData().setNumLayers(2);
    documentData().setTopLayerCount(2);
    BvQSoilLayerModel soil(&documentData(), nullptr);
    BvQTopLayerModel top(&documentData(), nullptr);
    const QStringList soilRows = {soil.headerData(0, Qt::Vertical).toString(),
                                  soil.headerData(1, Qt::Vertical).toString(),
                                  soil.headerData(2, Qt::Vertical).toString()};
    EXPECT_EQ(soilRows, QStringList({"Laying", "1", "2"}));
    EXPECT_EQ(top.headerData(0, Qt::Vertical).toInt(), 1);
    EXPECT_EQ(top.headerData(1, Qt::Vertical).toInt(), 2);
    EXPECT_EQ(soil.headerData(6, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Dilation angle (degrees, automatically clamped to [0, φ])");
    // Column 6 is the last soil column, so column 7 has no header.
    EXPECT_FALSE(soil.headerData(7, Qt::Horizontal).isValid());
}

// The tester checks the model's answers after every signal: resets, row changes and cell changes.
TEST_F(DocumentTest, TableModels_passTheModelTesterThroughEveryDocumentChange)
{
    // Messages left by earlier tests are cleared so the final check sees only this test's; the
    // capture object collects the testers' reports while it lives.
    ModelTesterMessages::messages().clear();
    ModelTesterMessages capture;
    BvDocumentData& d = documentData();
    BvQSoilLayerModel soil(&d, nullptr);
    BvQTopLayerModel top(&d, nullptr);
    BvQGenericDistributedLoadProfileModel profile(&d, nullptr);
    BvQGenericLineLoadModel line(&d, nullptr);
    // The testers must outlive every change below, so they stay in the vector until the test ends.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (QAbstractItemModel* model : std::initializer_list<QAbstractItemModel*>{&soil, &top, &profile, &line})
        testers.push_back(watch(model));
    // Each list is grown and shrunk, down to empty, so both row insertion and row removal are
    // checked.
    d.setNumLayers(4);
    d.setNumLayers(1);
    d.setTopLayerCount(3);
    d.setTopLayerCount(0);
    d.addDistributedProfilePoint({2.0, 100.0});
    d.addDistributedProfilePoint({3.0, 100.0});
    d.removeDistributedProfilePoint(0);
    d.setDistributedProfilePoints({});
    d.addLineLoadPoint({1.0, 10.0, 0.4});
    d.removeLineLoadPoint(0);
    d.setLineLoadPoints({{1.0, 10.0, 0.4}, {2.0, 10.0, 0.4}});
    // Edits through the models use the default EditRole; line row 1 exists because two line points
    // were just set.
    soil.setData(soil.index(1, 1), 3e7);
    line.setData(line.index(1, 1), 20.0);
    // Replacing the whole contents drives the reset path of all four models at once.
    d.setContents(BvDocumentContents());
    EXPECT_TRUE(ModelTesterMessages::messages().isEmpty())
        << ModelTesterMessages::messages().join('\n').toStdString();
}

// With a built model the loads stay on the ground surface, [0, first to last skyline x]: a wheel
// with its whole width, a profile point with its abscissa. Every move is told as a warning row, also
// when the moved value is the one already stored.
TEST_F(DocumentTest, LoadModels_keepLoadsOnTheBuiltSurfaceAndSaySo)
{
    BvProductBuildCache& cache = *BvApplicationManager::instance().productBuildCache();
    cache.setBuilderCreation({});
    BvProductData row = documentData().productData(0);
    row.category = 2; // K200 C
    documentData().setProductData(row);
    // Switching product 0 to category 2 starts a build; the test waits up to a minute for
    // buildCompleted before it reads the skyline.
    QSignalSpy built(&cache, &BvProductBuildCache::buildCompleted);
    ASSERT_TRUE(built.wait(60000));
    ASSERT_GE(cache.skyline().size(), 2u);
    // The surface width runs from the first to the last skyline x. It must exceed 2 so that the
    // inside position 1.5 and a 2 m wheel fit.
    const double width = cache.skyline().back().first - cache.skyline().front().first;
    ASSERT_GT(width, 2.0);

    BvDocumentData& d = documentData();
    d.setLineLoadPoints({{1.0, 5000.0, 0.4}});
    profilePoints(d, 2);
    BvQGenericLineLoadModel line(&d, nullptr);
    BvQGenericDistributedLoadProfileModel profile(&d, nullptr);
    // Expected warnings come from BvLoadPlacement's message functions plus the "[Loads] WARNING: "
    // prefix and a newline; row 0 is wheel 1.
    const auto wheelTold = [&](double x, double w, double moved)
    { return "[Loads] WARNING: " + BvLoadPlacement::wheelMoved(1, x, w, moved, width) + "\n"; };
    // The edits run in order on one document, and each starts where the previous one left the
    // load. The repeat finds x already at width − 0.2, so nothing changes and setData answers
    // false, yet it warns again. The wider wheel starts at x = 0.2 and, at width 2, must move to
    // 1.0, half its width.
    const struct
    {
        const char* name;
        QAbstractItemModel* model;
        int row, column;
        double typed;
        bool accepted;
        // Reads the document after the edit, not the model's cell.
        std::function<double()> x; // where the load stands afterwards
        double expected;
        std::string told;
    } edits[] = {
        {"wheel beyond the right end", &line, 0, 0, width + 10.0, true,
         [&] { return d.lineLoad().points[0].x; }, width - 0.2, wheelTold(width + 10.0, 0.4, width - 0.2)},
        {"again: nothing stored, still told", &line, 0, 0, width + 20.0, false,
         [&] { return d.lineLoad().points[0].x; }, width - 0.2, wheelTold(width + 20.0, 0.4, width - 0.2)},
        {"wheel beyond the left end", &line, 0, 0, -3.0, true, [&] { return d.lineLoad().points[0].x; }, 0.2,
         wheelTold(-3.0, 0.4, 0.2)},
        {"a wider wheel moves in", &line, 0, 2, 2.0, true, [&] { return d.lineLoad().points[0].x; }, 1.0,
         wheelTold(0.2, 2.0, 1.0)},
        {"wheel inside", &line, 0, 0, 1.5, true, [&] { return d.lineLoad().points[0].x; }, 1.5, ""},
        {"profile point beyond the right end", &profile, 1, 0, width + 10.0, true,
         [&] { return d.distributedLoad().points[1].x; }, width,
         "[Loads] WARNING: " + BvLoadPlacement::profilePointMoved(2, width + 10.0, width, width) + "\n"},
        {"profile point inside", &profile, 1, 0, 1.5, true, [&] { return d.distributedLoad().points[1].x; },
         1.5, ""},
    };
    for (const auto& e : edits)
    {
        // A fresh capture per edit ties each warning to the edit that caused it.
        VantrelTest::StreamCapture errors(std::cerr);
        EXPECT_EQ(e.model->setData(e.model->index(e.row, e.column), e.typed), e.accepted) << e.name;
        EXPECT_DOUBLE_EQ(e.x(), e.expected) << e.name;
        EXPECT_EQ(errors.text(), e.told) << e.name;
    }
}
