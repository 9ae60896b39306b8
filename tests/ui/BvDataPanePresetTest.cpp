/*
 * Tests the geometry page by driving its widgets with QTest key and focus events and checking the
 * results in the shared BvDocumentData through QSignalSpy. GeometryPageTest builds on PageTest,
 * which supplies m_page, child<T>(objectName) and documentData(). The culvert count reaches the
 * document only after the key steps stop, as a single signal. Several tests therefore also check
 * that no page timer is left running once values have settled or been loaded.
 */
#include "BvDataPanePreset.h"
#include "BvQProductDataModel.h"
#include "BvUiTestSupport.h"
#include "ModalDialogHelpers.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace VantrelUiTest;

namespace
{
class GeometryPageTest : public PageTest
{
protected:
    // Searches every QTimer below the page, at any depth, and returns true at the first active
    // one. It returns false when the page owns no timers.
    bool anyTimerActive() const
    {
        for (const QTimer* timer : m_page->findChildren<QTimer*>())
            if (timer->isActive())
                return true;
        return false;
    }
    // Focus into edit, type text (after clearing it), then focus out to the other edit.
    void typeAndLeave(QLineEdit* edit, QLineEdit* other, const QString& text)
    {
        edit->setFocus();
        // Lets the focus-in be delivered before the text is replaced, so the edit is really
        // focused when the keys arrive.
        QCoreApplication::processEvents();
        edit->selectAll();
        // Delete on a full selection empties the edit, so the typed text replaces the old value
        // instead of being appended to it.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // The focus-out of edit is what makes the page either store the typed text or put the
        // stored value back, so it must follow the typing.
        other->setFocus();
        QCoreApplication::processEvents();
    }
};
} // namespace

TEST_F(GeometryPageTest, culvertCountIsAppliedOnceAfterTheLastStep)
{
    auto* spin = child<QSpinBox>("culvertCountSpinBox");
    // Starting from 1, four Up steps must end at 5.
    ASSERT_EQ(spin->value(), 1);
    QSignalSpy counts(&documentData(), &BvDocumentData::productDataCountChanged);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->value(), 5);
    // Nothing reaches the document while the steps are being made.
    EXPECT_TRUE(counts.isEmpty());
    // Spins the event loop for up to 5 s until the delayed apply emits.
    ASSERT_TRUE(counts.wait(5000));
    ASSERT_EQ(counts.count(), 1);
    // The single emission carries the final 5, not an intermediate 2, 3 or 4.
    EXPECT_EQ(counts.at(0).at(0).toInt(), 5);
    EXPECT_EQ(child<QTableView>("culvertTable")->model()->rowCount(), 5);
    // With the apply done, no timer is left that could apply the count a second time.
    EXPECT_FALSE(anyTimerActive());
}

TEST_F(GeometryPageTest, loadedCountsShowWithoutAnApply)
{
    BvDocumentContents contents;
    // Three products, five soil materials and two top layers.
    contents.products.resize(3);
    contents.soilMaterials.resize(5);
    contents.topLayers.resize(2);
    documentData().setContents(contents);
    EXPECT_EQ(child<QSpinBox>("culvertCountSpinBox")->value(), 3);
    // Five soil materials show as four soil layers.
    EXPECT_EQ(child<QSpinBox>("soilLayerCountSpinBox")->value(), 4);
    EXPECT_EQ(child<QSpinBox>("topLayerCountSpinBox")->value(), 2);
    // Loading fills the spin boxes without arming an apply, so nothing is written back to the
    // document.
    EXPECT_FALSE(anyTimerActive());
}

TEST_F(GeometryPageTest, layerCountsKeepTheirBounds)
{
    auto* soil = child<QSpinBox>("soilLayerCountSpinBox");
    auto* top = child<QSpinBox>("topLayerCountSpinBox");
    EXPECT_EQ(soil->minimum(), 1);
    EXPECT_EQ(top->minimum(), 0);
    // Starting at one top layer, a single Down step reaches the minimum of 0.
    documentData().setTopLayerCount(1);
    QSignalSpy counts(&documentData(), &BvDocumentData::topLayerCountChanged);
    QTest::keyClick(top, Qt::Key_Down);
    ASSERT_TRUE(counts.wait(5000));
    EXPECT_EQ(documentData().topLayers().size(), 0u);
    documentData().setNumLayers(0); // the document keeps one layer
    // The spin box follows the document's one remaining layer, not the 0 that was asked for.
    EXPECT_EQ(soil->value(), 1);
}

TEST_F(GeometryPageTest, meshSizeEditsApplyOnlyPositiveTypedNumbers)
{
    auto* fine = child<QLineEdit>("meshSizeFineEdit");
    auto* soil = child<QLineEdit>("meshSizeSoilEdit");
    EXPECT_EQ(fine->text(), "0.06");
    EXPECT_EQ(soil->text(), "0.4");

    // 0 is not positive, so leaving restores 0.06 and the document keeps it.
    typeAndLeave(fine, soil, "0");
    EXPECT_EQ(fine->text(), "0.06");
    EXPECT_EQ(documentData().meshSizeFine(), 0.06);

    typeAndLeave(fine, soil, "0.05");
    EXPECT_EQ(fine->text(), "0.05");
    EXPECT_EQ(documentData().meshSizeFine(), 0.05);

    // Text the validator holds as unfinished is replaced by the stored value on leaving.
    for (const char* text : {"", "1,5"})
    {
        // Labels any failure with the text that was typed.
        SCOPED_TRACE(text);
        typeAndLeave(soil, fine, text);
        EXPECT_EQ(soil->text(), "0.4");
        EXPECT_EQ(documentData().meshSizeSoil(), 0.4);
    }
}

// Regression: every focus loss re-stored the shown (12-digit) text, rounding the stored value.
TEST_F(GeometryPageTest, tabbingThroughTheMeshSizesStoresNothing)
{
    // Has more significant digits than the edit shows, so storing the shown text would change the
    // value.
    documentData().setMeshSizeFine(0.0612345678901234);
    auto* fine = child<QLineEdit>("meshSizeFineEdit");
    auto* soil = child<QLineEdit>("meshSizeSoilEdit");
    QSignalSpy sizes(&documentData(), &BvDocumentData::meshSizesChanged);
    fine->setFocus();
    QCoreApplication::processEvents();
    soil->setFocus();
    QCoreApplication::processEvents();
    fine->setFocus();
    QCoreApplication::processEvents();
    // Two focus losses, and not one meshSizesChanged.
    EXPECT_TRUE(sizes.isEmpty());
    EXPECT_EQ(documentData().meshSizeFine(), 0.0612345678901234);
}

TEST_F(GeometryPageTest, profileProductTypesGroupTheRegistryByProfile)
{
    // One list of product type ids per profile.
    const auto& types = BvDataPanePreset::profileProductTypes();
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types.at(0), std::vector<int>({0}));
    EXPECT_EQ(types.at(1), std::vector<int>({1, 3, 5}));
    // The third profile holds ten types, beginning with 2; the first holds type 0 alone.
    EXPECT_EQ(types.at(2).size(), 10u);
    EXPECT_EQ(types.at(2).front(), 2);
}

// Every column of the three tables is as wide as its header and its cells. Regression: at fixed
// widths "Corrugation", "Th. [mm]", "Bolts/m", "S355…" and the laying plane's name were cut.
TEST_F(GeometryPageTest, tableColumnsFitTheirHeadersAndCells)
{
    BvQProductDataModel* products = BvQProductDataModel::ofApplicationManager();
    // Long cell texts in the first product row, so the columns must widen for their content.
    products->setData(products->index(0, 0), "K200", Qt::EditRole);
    products->setData(products->index(0, 1), "S355MC", Qt::EditRole);
    // Gives the top layer table a row, which the rowCount assertion below needs.
    documentData().setTopLayerCount(1);
    // Lets the tables resize their columns after the data changes.
    QCoreApplication::processEvents();
    for (const char* name : {"culvertTable", "soilLayerTable", "topLayerTable"})
    {
        auto* table = child<QTableView>(name);
        ASSERT_NE(table, nullptr);
        ASSERT_GT(table->model()->rowCount(), 0) << name;
        for (int column = 0; column < table->model()->columnCount(); ++column)
        {
            const QString header = table->model()->headerData(column, Qt::Horizontal).toString();
            // sectionSizeHint is the width the header text needs.
            EXPECT_GE(table->columnWidth(column), table->horizontalHeader()->sectionSizeHint(column))
                << name << " \"" << header.toStdString() << "\"";
            for (int row = 0; row < table->model()->rowCount(); ++row)
                EXPECT_GE(table->columnWidth(column),
                          table->sizeHintForIndex(table->model()->index(row, column)).width())
                    << name << " \"" << header.toStdString() << "\" row " << row;
        }
    }
}

// A value no soil can have is refused as it is typed, with the message the analysis would give
// (without its "BvMesh::build: " prefix), and the document keeps its value.
TEST_F(GeometryPageTest, impossibleSoilValueIsRefusedWithTheAnalysisMessage)
{
    auto* table = child<QTableView>("soilLayerTable");
    ASSERT_NE(table, nullptr);
    // E and the name of soil row 1 are kept, to compare after the refusal and to build the
    // expected message.
    const double before = documentData().soilMaterial(1).E;
    const std::string name = documentData().soilMaterial(1).name;
    VantrelTest::SeenMessageBox seen;
    // Set up before setData, so the warning that setData raises is answered and its title, icon
    // and text are captured in seen.
    VantrelTest::answerMessageBox(m_page.get(), seen);
    // Row 1, column 1 is soil row 1's E; -5 is refused, so setData returns false.
    EXPECT_FALSE(table->model()->setData(table->model()->index(1, 1), -5.0, Qt::EditRole));
    // Polls for up to 5 s, because the box may appear only after setData has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.title.isEmpty(); }, 5000));
    EXPECT_EQ(seen.title, "Invalid value");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.text.toStdString(),
              "soil row 1 \"" + name + "\": E = -5 must be a positive finite number.");
    EXPECT_EQ(documentData().soilMaterial(1).E, before);
}
