/*
 * Exercises the table cell delegates in real, shown views. A double line-edit delegate is tested
 * on the soil layer model, the Geometry page's culvert table on its combo and numeric columns, and
 * the centred icon delegate through painting into an image. An editor is opened by making its cell
 * current, because the views accept every edit trigger, and is found as a child of the viewport.
 * It is committed by Return or by moving to another cell. Each test then reads the document's
 * stored values and counts its change signals, to tell a real commit from a pass-through.
 */
#include "BvCenteredIconDelegate.h"
#include "BvDataPanePreset.h"
#include "BvDoubleLineEditDelegate.h"
#include "BvPresetCatalog.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "BvQProductDataModel.h"
#include "BvQSoilLayerModel.h"
#include "BvUiTestSupport.h"
#include "VantrelTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace VantrelUiTest;

namespace
{
// A real table with all edit triggers, shown offscreen, as the pages use it.
class TableTest : public DocumentTest
{
protected:
    // AllEditTriggers includes CurrentChanged, which is what lets open() get an editor just by
    // setting the current index.
    void SetUp() override
    {
        DocumentTest::SetUp();
        m_view = std::make_unique<QTableView>();
        m_view->setEditTriggers(QAbstractItemView::AllEditTriggers);
        m_view->resize(800, 300);
    }
    void TearDown() override
    {
        // The view is destroyed before the base fixture tears down the document whose data it
        // shows.
        m_view.reset();
        DocumentTest::TearDown();
    }

    void show(QAbstractItemModel* model)
    {
        m_view->setModel(model);
        ASSERT_TRUE(showActive(m_view.get()));
    }
    // Makes cell current, which opens its editor, and gives the editor.
    template <typename Editor> Editor* open(int row, int column)
    {
        m_view->setCurrentIndex(m_view->model()->index(row, column));
        // The view opens the editor from the event loop, so events are processed before openEditor
        // looks under the viewport.
        QCoreApplication::processEvents();
        return openEditor<Editor>(m_view->viewport());
    }
    // Moves on to another cell; Qt commits the open editor on the way.
    void leaveTo(int row, int column)
    {
        m_view->setCurrentIndex(m_view->model()->index(row, column));
        QCoreApplication::processEvents();
    }
    // selectAll makes the typed text replace the old value instead of being added to it.
    void typeAndReturn(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents(); // the commit is queued
    }

    std::unique_ptr<QTableView> m_view;
};

// Writes through a throwaway model on row 1, so a test can start from exact values without going
// through an editor.
void setSoilValue(int column, double value)
{
    BvQSoilLayerModel model(&documentData(), nullptr);
    ASSERT_TRUE(model.setData(model.index(1, column), value));
}

QStringList entries(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}
} // namespace

TEST_F(TableTest, DoubleLineEditDelegate_writesTypedNumbersInTheCLocale)
{
    BvQSoilLayerModel model(&documentData(), nullptr);
    BvDoubleLineEditDelegate delegate;
    m_view->setItemDelegate(&delegate);
    show(&model);

    auto* edit = open<QLineEdit>(1, 1);
    ASSERT_NE(edit, nullptr);
    typeAndReturn(edit, "2.5e7");
    // Typed exponent notation is parsed and stored as the exact double.
    EXPECT_EQ(documentData().soilMaterial(1).E, 2.5e7);

    // A default-constructed QLocale copies the current default, which is restored before the
    // checks so other tests keep their locale.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    edit = open<QLineEdit>(1, 2);
    ASSERT_NE(edit, nullptr);
    typeAndReturn(edit, "1,5");
    QLocale::setDefault(previous);
    // Under the German locale "1,5" is still refused, because parsing uses the C locale, so the
    // stored Poisson ratio keeps its earlier 0.3.
    EXPECT_EQ(documentData().soilMaterial(1).poisson, 0.3);
}

TEST_F(TableTest, DoubleLineEditDelegate_showsTwelveDigitsAndStoresOnlyWhatWasTyped)
{
    // Values chosen against the editor's 12-digit display: 1e-6 should show as "1e-06", 20000000
    // without an exponent, and 0.1234567890123456 has 16 significant digits, more than are shown.
    setSoilValue(4, 1e-6);
    setSoilValue(3, 20000000.0);
    setSoilValue(2, 0.1234567890123456);
    BvQSoilLayerModel model(&documentData(), nullptr);
    BvDoubleLineEditDelegate delegate;
    m_view->setItemDelegate(&delegate);
    show(&model);
    QSignalSpy changed(&documentData(), &BvDocumentData::soilMaterialChanged);

    auto* edit = open<QLineEdit>(1, 4);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "1e-06");
    edit = open<QLineEdit>(1, 3);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "20000000");
    // Regression: passing through rounded the value to the 12 digits shown and re-stored it.
    open<QLineEdit>(1, 2);
    leaveTo(1, 1);
    leaveTo(1, 0);
    EXPECT_EQ(documentData().soilMaterial(1).poisson, 0.1234567890123456);
    EXPECT_EQ(changed.count(), 0);
}

namespace
{
// The Geometry page's culverts table with its combo delegates.
class CulvertTableTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // The table is looked up by object name inside the page the PageTest fixture built.
        m_table = m_page->findChild<QTableView*>("culvertTable");
        ASSERT_NE(m_table, nullptr);
    }
    BvQProductDataModel* model() const { return BvQProductDataModel::ofApplicationManager(); }
    QComboBox* open(int row, int column)
    {
        m_table->setCurrentIndex(model()->index(row, column));
        QCoreApplication::processEvents();
        return openEditor<QComboBox>(m_table->viewport());
    }
    void leave()
    {
        // Column 8 holds a line-edit column, so moving there closes any open combo editor of the
        // row.
        m_table->setCurrentIndex(model()->index(0, 8));
        QCoreApplication::processEvents();
    }
    // What a pick in the list does: the entry becomes current and the box reports it activated.
    static void pick(QComboBox* combo, int i)
    {
        // setCurrentIndex alone does not emit activated, so the signal a real pick sends is
        // emitted by hand.
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        QCoreApplication::processEvents();
    }

    QTableView* m_table = nullptr;
};
} // namespace

TEST_F(CulvertTableTest, ComboDelegates_listTheCategoriesOfTheRowsProfile)
{
    // The profile in column 0 decides which categories the column 6 editor lists.
    ASSERT_TRUE(model()->setData(model()->index(0, 0), "K100"));
    QComboBox* combo = open(0, 6);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(entries(combo), QStringList({"K100 C", "K100 E", "K100 R"}));
    // The popup list being visible shows that the editor opens its list without a click.
    EXPECT_TRUE(combo->view()->isVisible()); // open without a click
    leave();

    ASSERT_TRUE(model()->setData(model()->index(0, 0), "K200"));
    // Changing the profile resets the category to the first of the new profile's list.
    EXPECT_EQ(model()->index(0, 6).data().toString(), "K200 C");
    combo = open(0, 6);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(entries(combo), QStringList({"K200 C", "K200 E", "K200 R", "K200 RA", "K200 TC", "K200 TR",
                                           "K200 A", "K200 HPE", "K200 LPA", "K200 HPA"}));
    EXPECT_EQ(combo->currentText(), "K200 C");
}

TEST_F(CulvertTableTest, ComboDelegates_thicknessIsPreselectedAndPicked)
{
    // Thickness 11 is stored by its item data, not its text, so the combo must preselect the entry
    // whose data is 11.
    BvProductData row = documentData().productData(0);
    row.thickness = 11;
    documentData().setProductData(row);
    QComboBox* combo = open(0, 2);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->itemText(0), "2.5");
    EXPECT_EQ(combo->currentData().toInt(), 11);
    // Entry 4 carries data 13 and the text "6.0": the document stores the data and the cell shows
    // the text.
    pick(combo, 4);
    EXPECT_EQ(documentData().productData(0).thickness, 13);
    EXPECT_EQ(model()->index(0, 2).data().toString(), "6.0");
    EXPECT_EQ(openEditor<QComboBox>(m_table->viewport()), nullptr); // the pick closed the editor
}

// A user preset repeating an embedded code: the list holds the code twice and the position decides.
TEST_F(CulvertTableTest, ComboDelegates_productIndexKeepsEqualCodesApart)
{
    // A user preset named like an embedded one, holding the code R-1, so the R_200 builder's code
    // list contains a repeated code.
    VantrelTest::TempDir folder;
    QFile file(folder.filePath("K200_R.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"Codice": "R-1"}])");
    file.close();
    {
        // The captures keep the catalog's console output out of the test log and hand the streams
        // back when the block ends.
        VantrelTest::StreamCapture out(std::cout);
        VantrelTest::StreamCapture err(std::cerr);
        BvPresetCatalog::setCustomCulvertsDir(folder.path());
    }
    const QStringList& codes =
        BvProductBuilderFactory::instance().getBuilder(BvProductType::R_200)->configurationCodes();
    // lastIndexOf finds the user's copy, and requiring it to be above 0 keeps it apart from the
    // first entry.
    const int user = codes.lastIndexOf("R-1");
    ASSERT_GT(user, 0);
    ASSERT_TRUE(model()->setData(model()->index(0, 6), "K200 R"));
    BvProductData row = documentData().productData(0);
    row.product_index = user;
    documentData().setProductData(row);

    QSignalSpy rows(&documentData(), &BvDocumentData::productDataChanged);
    QComboBox* combo = open(0, 7);
    ASSERT_NE(combo, nullptr);
    // Matching by text lands on the first of the equal codes. Leaving without a pick must still
    // keep the stored user position and signal nothing.
    EXPECT_EQ(combo->currentIndex(), 0); // the first of the equal codes
    leave();
    EXPECT_EQ(documentData().productData(0).product_index, user);
    EXPECT_TRUE(rows.isEmpty());

    combo = open(0, 7);
    ASSERT_NE(combo, nullptr);
    // Explicit picks store the picked position, first 0 and then the user's entry, even though
    // both show the same code.
    pick(combo, 0);
    EXPECT_EQ(documentData().productData(0).product_index, 0);
    leave();
    combo = open(0, 7);
    ASSERT_NE(combo, nullptr);
    pick(combo, user);
    EXPECT_EQ(documentData().productData(0).product_index, user);
    {
        VantrelTest::StreamCapture out(std::cout);
        VantrelTest::StreamCapture err(std::cerr);
        // The custom folder is cleared so later tests see only the embedded presets.
        BvPresetCatalog::setCustomCulvertsDir(QString());
    }
}

TEST_F(CulvertTableTest, ComboDelegates_anEmptyListWritesNothing)
{
    BvProductData row = documentData().productData(0);
    row.category = 99; // no product type: no builder, no codes
    documentData().setProductData(row);
    QSignalSpy rows(&documentData(), &BvDocumentData::productDataChanged);
    QComboBox* combo = open(0, 7);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 0);
    // Return on an empty list must not write any index.
    QTest::keyClick(combo, Qt::Key_Return);
    leave();
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(documentData().productData(0).product_index, 0);
}

// Regression: Qt's default double editor (two decimals) stored 1.23 for 1.234 on passing through.
TEST_F(CulvertTableTest, NumericColumnsSurviveNavigation)
{
    BvProductData row = documentData().productData(0);
    row.soil_height = 1.234;
    row.level_y = 0.1234567890123456;
    documentData().setProductData(row);
    QSignalSpy rows(&documentData(), &BvDocumentData::productDataChanged);
    // Columns 8 to 13 each open a line editor, and moving to the next column commits the one
    // before, which must leave the values untouched.
    for (int column = 8; column <= 13; ++column)
    {
        m_table->setCurrentIndex(model()->index(0, column));
        QCoreApplication::processEvents();
        EXPECT_NE(openEditor<QLineEdit>(m_table->viewport()), nullptr);
    }
    // Returning to column 0 closes the editor of column 13 as well.
    m_table->setCurrentIndex(model()->index(0, 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(documentData().productData(0).soil_height, 1.234);
    EXPECT_EQ(documentData().productData(0).level_y, 0.1234567890123456);
}

// The icon's drawn pixels (anything but the grey read-only background) are centred in the cell.
TEST_F(DocumentTest, CenteredIconDelegate_centresTheIconInAnyWidth)
{
    BvQProductDataModel* model = BvQProductDataModel::ofApplicationManager();
    BvCenteredIconDelegate delegate;
    // The background colour is compared pixel by pixel, so every pixel that differs from it counts
    // as drawn by the delegate.
    const QColor background(38, 50, 61);
    for (int width : {40, 151})
    {
        SCOPED_TRACE(width);
        QImage image(width, 24, QImage::Format_ARGB32);
        image.fill(background);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, width, 24);
        option.decorationSize = QSize(16, 16);
        option.state = QStyle::State_Enabled;
        {
            QPainter painter(&image);
            // The painter must be destroyed, which ends painting, before the image's pixels are
            // read.
            delegate.paint(&painter, option, model->index(0, 14));
        }
        QRect drawn;
        // The union of all differing pixels gives the bounding box of what was drawn.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != background)
                    drawn |= QRect(x, y, 1, 1);
        ASSERT_FALSE(drawn.isEmpty());
        // Centred means left + right + 1 equals the width. For example, a 16-pixel icon at x
        // 12..27 in width 40 gives 12 + 27 + 1 = 40. In the odd width 151 it cannot be exact: x
        // 67..82 gives 150, so a difference of 1 is allowed.
        EXPECT_LE(std::abs((drawn.left() + drawn.right() + 1) - width), 1);
        EXPECT_LE(std::abs((drawn.top() + drawn.bottom() + 1) - 24), 1);
    }
}
