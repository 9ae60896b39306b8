/*
 * Tests the product table model the application manager provides, over the fixture document's
 * product rows. A parameterised case checks which of the 15 columns are editable for each profile
 * and row position, and that every other cell carries the fixed grey background and foreground.
 * Other tests cover profile and category edits that reset dependent fields, refusal of unchanged
 * or unstorable values without any signal, and neighbour rows rewritten when a width edit joins
 * two products. The rest cover the catalogue-code and build-status columns, a builder correction
 * posted back one event later, the model tester and header texts.
 */
#include "BvQProductDataModel.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "BvProductPresetNotifier.h"
#include "BvUiTestSupport.h"
#include "VantrelTestSupport.h"

#include <QColor>
#include <QIcon>
#include <QSignalSpy>
#include <cmath>
#include <set>

using namespace VantrelUiTest;

namespace
{
// The tests use the model the application manager provides rather than constructing their own.
BvQProductDataModel* model()
{
    return BvQProductDataModel::ofApplicationManager();
}

// Row i switched to profile and category, with that profile's sheet and bolt defaults.
void setRowType(size_t i, int profile, int category)
{
    // The profile decides the thickness written before applyProfileDefaults fills in the rest;
    // product_index 0 is the first catalogue code, as the catalogue test shows.
    BvProductData row = documentData().productData(i);
    row.profile = profile;
    row.category = category;
    row.thickness = profile == 0 ? 0 : profile == 1 ? 5 : 9;
    row.product_index = 0;
    row.applyProfileDefaults();
    documentData().setProductData(row);
}

// Probes columns 0 to 14, the full width, since header 15 is invalid.
std::set<int> editableColumns(int row)
{
    std::set<int> columns;
    for (int c = 0; c < 15; ++c)
        if (model()->flags(model()->index(row, c)).testFlag(Qt::ItemIsEditable))
            columns.insert(c);
    return columns;
}

QImage iconImage(const QVariant& decoration)
{
    return decoration.value<QIcon>().pixmap(16, 16).toImage();
}

struct FlagsCase
{
    const char* name;
    int profile;
    int category;
    int rows;
    int row;
    std::set<int> editable;
};

class ProductModelFlagsTest : public DocumentTest, public ::testing::WithParamInterface<FlagsCase>
{
};
} // namespace

TEST_P(ProductModelFlagsTest, editabilityAndGreyCellsFollowProfileAndPosition)
{
    const FlagsCase& c = GetParam();
    // The row count sets the position: with one row, that row is both first and last.
    documentData().setProductDataCount(static_cast<size_t>(c.rows));
    setRowType(static_cast<size_t>(c.row), c.profile, c.category);
    EXPECT_EQ(editableColumns(c.row), c.editable);
    for (int column = 0; column < 15; ++column)
    {
        SCOPED_TRACE(column);
        const QModelIndex cell = model()->index(c.row, column);
        const bool editable = c.editable.count(column) > 0;
        // Only the non-editable cells answer BackgroundRole and ForegroundRole; editable cells
        // return invalid variants, so the view's default colours apply to them.
        EXPECT_EQ(cell.data(Qt::BackgroundRole).isValid(), !editable);
        EXPECT_EQ(cell.data(Qt::ForegroundRole).isValid(), !editable);
        if (!editable)
        {
            EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>(), QColor(38, 50, 61));
            EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(120, 120, 120));
        }
    }
}

// Read from the sets: columns 9 and 11 are editable only on a row with no left neighbour and
// column 10 only on one with no right neighbour, so a lone row gets all three and a middle row
// none. Columns 1, 3 and 5 are editable only for profile 2, and columns 4 and 14 are never
// editable in these cases.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProductModelFlagsTest,
    ::testing::Values(FlagsCase{"K200Alone", 2, 2, 1, 0, {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
                      FlagsCase{"K200First", 2, 2, 3, 0, {0, 1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13}},
                      FlagsCase{"K200Middle", 2, 2, 3, 1, {0, 1, 2, 3, 5, 6, 7, 8, 12, 13}},
                      FlagsCase{"K200Last", 2, 2, 3, 2, {0, 1, 2, 3, 5, 6, 7, 8, 10, 12, 13}},
                      FlagsCase{"K100First", 1, 1, 3, 0, {0, 2, 6, 7, 8, 9, 11, 12, 13}},
                      FlagsCase{"K100Middle", 1, 1, 3, 1, {0, 2, 6, 7, 8, 12, 13}},
                      FlagsCase{"K70Last", 0, 0, 3, 2, {0, 2, 6, 7, 8, 10, 12, 13}},
                      FlagsCase{"K70Alone", 0, 0, 1, 0, {0, 2, 6, 7, 8, 9, 10, 11, 12, 13}}),
    [](const ::testing::TestParamInfo<FlagsCase>& info) { return std::string(info.param.name); });

TEST_F(DocumentTest, ProductModel_profileChangeSetsTheProfileDefaults)
{
    // The "K70" text in column 0 replaces category, product index and the sheet and bolt fields
    // with that profile's defaults, and columns 1, 3 and 5 turn read-only for it.
    ASSERT_TRUE(model()->setData(model()->index(0, 0), "K70"));
    const auto text = [](int column) { return model()->index(0, column).data(Qt::EditRole).toString(); };
    EXPECT_EQ(text(6), "K70 C");
    EXPECT_EQ(model()->index(0, 2).data(Qt::EditRole).toInt(), 0);
    EXPECT_EQ(documentData().productData(0).product_index, 0);
    EXPECT_EQ(text(1), "S235JR");
    EXPECT_EQ(text(4), "M12");
    EXPECT_EQ(text(5), "8.8");
    EXPECT_EQ(model()->index(0, 3).data(Qt::EditRole).toInt(), 15);
    for (int column : {1, 3, 5})
        EXPECT_EQ(model()->index(0, column).data(Qt::BackgroundRole).value<QColor>(), QColor(38, 50, 61));
}

TEST_F(DocumentTest, ProductModel_categoryChangeResetsTheProductAndSignalsBothColumns)
{
    BvProductData row = documentData().productData(0);
    // Index 2 is set first so that the category edit's reset to 0 is visible.
    row.product_index = 2;
    documentData().setProductData(row);
    QSignalSpy changed(model(), &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(model()->setData(model()->index(0, 6), "K200 C"));
    EXPECT_EQ(documentData().productData(0).product_index, 0);
    ASSERT_FALSE(changed.isEmpty());
    // The last dataChanged spans columns 6 to 7, so the category cell and the catalogue-code cell
    // repaint together.
    const QList<QVariant> last = changed.last();
    EXPECT_EQ(last.at(0).toModelIndex(), model()->index(0, 6));
    EXPECT_EQ(last.at(1).toModelIndex(), model()->index(0, 7));
}

TEST_F(DocumentTest, ProductModel_refusesValuesItCannotStore)
{
    documentData().setProductDataCount(2);
    QSignalSpy cells(model(), &QAbstractItemModel::dataChanged);
    QSignalSpy rows(&documentData(), &BvDocumentData::productDataChanged);
    // Writing any cell the value it already holds counts as no change and returns false.
    for (int column = 0; column < 14; ++column)
    {
        SCOPED_TRACE(column);
        const QModelIndex cell = model()->index(0, column);
        EXPECT_FALSE(model()->setData(cell, cell.data(Qt::EditRole))); // the value it already holds
    }
    const double nan = std::nan("");
    // Unknown texts, wrong types, NaN, infinities and any value for status column 14 are all
    // refused.
    const std::vector<std::pair<int, QVariant>> refused = {
        {0, "K300"},   {1, "S275"},     {4, "M16"},  {5, "12.9"},
        {6, "K200 X"}, {2, 99},         {2, 0}, // K70 sheet on K200
        {3, "many"},   {7, -1},         {7, "two"},  {8, nan},
        {9, HUGE_VAL}, {12, -HUGE_VAL}, {13, "abc"}, {14, 1.0}};
    for (const auto& [column, value] : refused)
    {
        SCOPED_TRACE(column);
        EXPECT_FALSE(model()->setData(model()->index(0, column), value));
    }
    // The display role is refused even for a plain number.
    EXPECT_FALSE(model()->setData(model()->index(0, 8), 2.0, Qt::DisplayRole));
    // No cell or document signal was emitted, and row 0 still equals a default-constructed
    // BvProductData.
    EXPECT_TRUE(cells.isEmpty());
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(documentData().productData(0), BvProductData());
}

TEST_F(DocumentTest, ProductModel_verificationColumnsTouchNoRow)
{
    documentData().setProductDataCount(2);
    QSignalSpy rows(&documentData(), &BvDocumentData::productDataChanged);
    QSignalSpy verification(&documentData(), &BvDocumentData::verificationInputsChanged);
    // Column 5 is stored outside the product rows: the edit emits verificationInputsChanged once
    // and no productDataChanged, and row 1's bolt_class keeps its value 1.
    ASSERT_TRUE(model()->setData(model()->index(1, 5), "10.9"));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(verification.count(), 1);
    EXPECT_EQ(documentData().productData(1).bolt_class, 1);
}

// Three C culverts of one product with different covers and levels: the slopes between neighbours
// follow from the extents, soilRight - soilLeft = S + wR + wL and top difference = cover difference.
TEST_F(DocumentTest, ProductModel_editingARightWidthJoinsTheNeighbours)
{
    documentData().setProductDataCount(3);
    const double heights[] = {1.0, 1.5, 0.8};
    const double levels[] = {0.0, 0.3, -0.2};
    for (size_t i = 0; i < 3; ++i)
    {
        setRowType(i, 2, 2);
        BvProductData row = documentData().productData(i);
        row.soil_height = heights[i];
        row.level_y = levels[i];
        documentData().setProductData(row);
    }
    // The span comes from a builder given row 0's parameters; the three rows share one product
    // type, so this span serves each neighbour pair.
    const auto builder = BvProductBuilderFactory::instance().createBuilder(BvProductType::C_200);
    builder->setParameters(documentData().productData(0));
    const double span = builder->span;

    QSignalSpy rows(&documentData(), &BvDocumentData::productDataChanged);
    // Editing row 0's column 12 to 3.0 rewrites row 0 and then row 1, whose soil_width_left takes
    // the same 3.0.
    ASSERT_TRUE(model()->setData(model()->index(0, 12), 3.0));
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.at(0).at(0).value<BvProductData>().index, 0);
    EXPECT_EQ(rows.at(1).at(0).value<BvProductData>().index, 1);
    EXPECT_EQ(documentData().productData(1).soil_width_left, 3.0);

    const double degrees = 180.0 / 3.141592653589793;
    // For rows 0 and 1 both widths are 3, so d − span = 6 and b = atan2(0.3, 6) ≈ 2.862°; a uses
    // the rise 0.5 + 0.3 = 0.8 over d. The previous row's right slope and right angle are the
    // negatives of these.
    for (size_t i = 1; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const BvProductData& prev = documentData().productData(i - 1);
        const BvProductData& cur = documentData().productData(i);
        const double d = span + prev.soil_width_right + cur.soil_width_left;
        const double a = std::atan2(heights[i] - heights[i - 1] + levels[i] - levels[i - 1], d) * degrees;
        const double b = std::atan2(levels[i] - levels[i - 1], d - span) * degrees;
        EXPECT_NEAR(cur.soil_slope_left, a, 1e-12);
        EXPECT_NEAR(prev.soil_slope_right, -a, 1e-12);
        EXPECT_NEAR(cur.leftAngle, b, 1e-12);
        EXPECT_NEAR(prev.rightAngle, -b, 1e-12);
    }

    rows.clear();
    // Row 2's column 8 joins it to its left neighbour, so row 1 is rewritten before row 2.
    ASSERT_TRUE(model()->setData(model()->index(2, 8), 0.9));
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.at(0).at(0).value<BvProductData>().index, 1);
    EXPECT_EQ(rows.at(1).at(0).value<BvProductData>().index, 2);
}

TEST_F(DocumentTest, ProductModel_showsTheCatalogueCodeOrNothing)
{
    setRowType(0, 2, BvProductType::R_200);
    const QStringList& codes =
        BvProductBuilderFactory::instance().getBuilder(BvProductType::R_200)->configurationCodes();
    EXPECT_EQ(model()->index(0, 7).data().toString(), codes.at(0));
    BvProductData row = documentData().productData(0);
    // codes.size() is one past the last catalogue entry, so column 7 shows nothing.
    row.product_index = codes.size();
    documentData().setProductData(row);
    EXPECT_FALSE(model()->index(0, 7).data().isValid());
}

TEST_F(DocumentTest, ProductModel_statusColumnShowsTheBuildError)
{
    const QModelIndex status = model()->index(0, 14);
    const QImage success = iconImage(QIcon(":/toolbar/check_success"));
    // Both resource icons are rendered to 16-pixel images, and these must differ so the
    // comparisons below can tell the two states apart.
    const QImage fail = iconImage(QIcon(":/toolbar/check_fail"));
    ASSERT_FALSE(success.isNull());
    ASSERT_FALSE(fail.isNull());
    ASSERT_NE(success, fail);
    EXPECT_EQ(iconImage(status.data(Qt::DecorationRole)), success);
    EXPECT_EQ(status.data(Qt::ToolTipRole).toString(), "No Error");
    EXPECT_EQ(status.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

    QSignalSpy changed(model(), &QAbstractItemModel::dataChanged);
    // A build error changes only the status cell: one dataChanged with that cell as both corners,
    // after which the tooltip becomes the error text.
    documentData().setProductBuildError(0, "Bv exception: broken");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), status);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), status);
    EXPECT_EQ(iconImage(status.data(Qt::DecorationRole)), fail);
    EXPECT_EQ(status.data(Qt::ToolTipRole).toString(), "Bv exception: broken");
    EXPECT_FALSE(model()->index(0, 13).data(Qt::DecorationRole).isValid());
}

// A K200 R row whose cover is too thin for one mesh layer: the builder corrects the height to the
// fine mesh size (0.06 by default) and the model writes the corrected row back one event later,
// telling the user in the table's words (not the builder's message with its source file and line).
TEST_F(DocumentTest, ProductModel_postsOnlyTheQueriedRowsOwnCorrection)
{
    documentData().setProductDataCount(2);
    setRowType(1, 2, BvProductType::R_200);
    BvProductData row = documentData().productData(1);
    row.soil_height = 0.01;
    documentData().setProductData(row);
    {
        VantrelTest::StreamCapture errors(std::cerr);
        // The query leaves the row untouched at once, and the corrected height reaches the
        // document only after processEvents. The capture stays open across that call, so the
        // warning is caught either way.
        model()->updateSlopeAngles();
        EXPECT_EQ(documentData().productData(1).soil_height, 0.01);
        QCoreApplication::processEvents();
        EXPECT_EQ(
            errors.text(),
            "[Product 2] WARNING: Cover height H = 0.01 m is below the minimum 0.06 m: 0.06 m is used.\n");
    }
    EXPECT_EQ(documentData().productData(1).soil_height, 0.06);

    // Failing without a correction (no such catalogue entry) posts nothing, although the shared
    // builder still holds the correction of before.
    row = documentData().productData(1);
    row.soil_height = 0.01;
    // Index 100000 lies past the catalogue, so the build fails and prints an error.
    row.product_index = 100000;
    documentData().setProductData(row);
    QSignalSpy rows(&documentData(), &BvDocumentData::productDataChanged);
    {
        VantrelTest::StreamCapture errors(std::cerr);
        model()->updateSlopeAngles();
        EXPECT_FALSE(errors.text().empty());
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(documentData().productData(1).soil_height, 0.01);
}

TEST_F(DocumentTest, ProductModel_passesTheModelTester)
{
    ModelTesterMessages::messages().clear();
    ModelTesterMessages capture;
    const auto tester = watch(model());
    // Row growth, a profile edit, a width edit that rewrites a neighbour, a build error, a preset
    // reload, a full rebuild and a shrink each pass through the tester.
    documentData().setProductDataCount(4);
    model()->setData(model()->index(1, 0), "K100");
    model()->setData(model()->index(3, 12), 2.5);
    documentData().setProductBuildError(2, "failed");
    emit BvProductPresetNotifier::instance()->presetsReloaded();
    BvApplicationManager::instance().rebuildAllProducts();
    documentData().setProductDataCount(1);
    // Cells have no children, so the model is a flat table.
    EXPECT_FALSE(model()->index(0, 0, model()->index(0, 0)).isValid());
    EXPECT_EQ(model()->rowCount(model()->index(0, 0)), 0);
    EXPECT_TRUE(ModelTesterMessages::messages().isEmpty())
        << ModelTesterMessages::messages().join('\n').toStdString();
}

TEST_F(DocumentTest, ProductModel_headers)
{
    EXPECT_EQ(model()->headerData(9, Qt::Horizontal).toString(), "αL [°]");
    EXPECT_EQ(model()->headerData(14, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Build status: green = ok, red = error (hover for details)");
    EXPECT_EQ(model()->headerData(0, Qt::Vertical).toInt(), 1);
    // The table has fifteen columns, so header 15 is invalid.
    EXPECT_FALSE(model()->headerData(15, Qt::Horizontal).isValid());
}
