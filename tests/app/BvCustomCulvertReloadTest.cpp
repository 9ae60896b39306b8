/*
 * Tests the custom culvert reload, which asks for a directory through the injectable file dialog
 * functions. The dialog starts at the current custom culverts directory; the reload stores the
 * chosen directory and finds each row's product_index again by model code in the reloaded list.
 * writeFile lays down the preset JSON files, and codesC70 reads the live built-in code list. The
 * dialog functions and the custom directory are global, so each test puts them back when it is
 * done.
 */
#include "BvCustomCulvertReload.h"
#include "BvDocumentData.h"
#include "BvPresetCatalog.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "OvFileDialogFunctions.h"
#include "OvFileDialogManager.h"
#include "VantrelTestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace
{
// ASSERT_TRUE in a void helper returns only from this helper; the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The catalogue list of the K70 C culverts, reloaded in place.
const QStringList& codesC70()
{
    return BvProductBuilderFactory::instance().getBuilder(BvProductType::C_70)->configurationCodes();
}
} // namespace

// A row on a user preset before the reload, and what its index is after the preset file changed.
TEST(BvCustomCulvertReload_run, rowsFindTheirModelAgainByCode)
{
    // User preset rows follow the built-in ones, so a user row's absolute index is embedded + its
    // offset.
    const int embedded = codesC70().size();
    struct Case
    {
        const char* name;
        int64_t indexBefore; // offset from the first user row, or an absolute value below
        bool absolute;
        QByteArray fileAfter;
        int64_t indexAfter; // offset from the first user row; -embedded for 0
    };
    const QByteArray two = R"([{"Codice": "MY-1"}, {"Codice": "MY-2"}])";
    // Worked cases: inserting MY-0 pushes MY-2 from offset 1 to offset 2; removing MY-2 sends the
    // row to absolute index 0, written as -embedded.
    const Case cases[] = {
        {"unchanged file keeps the row", 1, false, two, 1},
        {"inserted model shifts the index", 1, false,
         R"([{"Codice": "MY-0"}, {"Codice": "MY-1"}, {"Codice": "MY-2"}])", 2},
        {"removed model falls back to 0", 1, false, R"([{"Codice": "MY-1"}])", -embedded},
        // Read through its low 32 bits, 2^32 + 1 would pass for index 1.
        {"index beyond 32 bits is outside the list", (int64_t(1) << 32) + 1, true, two, -embedded},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Two separate folders, so the file the row was picked from and the reloaded file can
        // differ.
        VantrelTest::TempDir before;
        VantrelTest::TempDir after;
        writeFile(before.filePath("K70_C.json"), two);
        writeFile(after.filePath("K70_C.json"), c.fileAfter);
        BvPresetCatalog::setCustomCulvertsDir(before.path());

        BvDocumentData document;
        document.setProductDataCount(1);
        BvProductData row = document.productData(0);
        row.category = BvProductType::C_70;
        // The absolute case stores the raw 64-bit value, without the embedded offset.
        row.product_index = c.absolute ? c.indexBefore : embedded + c.indexBefore;
        document.setProductData(row);

        QString askedCaption;
        QString askedStart;
        QFileDialog::Options askedOptions;
        OvFileDialogFunctions functions;
        // The stub records the caption, start folder and options it was asked with, and returns
        // the after folder as the choice.
        functions.getExistingDirectory =
            [&](QWidget*, const QString& caption, const QString& dir, QFileDialog::Options options)
        {
            askedCaption = caption;
            askedStart = dir;
            askedOptions = options;
            return after.path();
        };
        OvFileDialogManager::setDialogFunctions(functions);
        QSignalSpy changed(&document, &BvDocumentData::productDataChanged);
        EXPECT_TRUE(BvCustomCulvertReload::run(nullptr, document));
        // The default dialog functions are restored at once, so no later code calls this stub.
        OvFileDialogManager::setDialogFunctions(OvFileDialogFunctions());

        EXPECT_EQ(askedCaption, "Select Custom Culverts Directory");
        EXPECT_EQ(askedStart, before.path());
        EXPECT_EQ(askedOptions, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        EXPECT_EQ(BvPresetCatalog::customCulvertsDir(), after.path());
        // The row is expected at its model's new position, or at 0 when its code is gone.
        EXPECT_EQ(document.productData(0).product_index, embedded + c.indexAfter);
        // Written back even when unchanged: the document becomes modified and drops its results.
        EXPECT_EQ(changed.count(), 1);
    }
    // Clears the global directory so later tests start without a custom culverts folder.
    BvPresetCatalog::setCustomCulvertsDir(QString());
}

// An empty string from the dialog means cancel: run returns false and emits no change.
TEST(BvCustomCulvertReload_run, cancelledDialogChangesNothing)
{
    BvDocumentData document;
    const BvProductData before = document.productData(0);
    OvFileDialogFunctions functions;
    functions.getExistingDirectory = [](QWidget*, const QString&, const QString&, QFileDialog::Options)
    { return QString(); };
    OvFileDialogManager::setDialogFunctions(functions);
    QSignalSpy changed(&document, &BvDocumentData::productDataChanged);
    EXPECT_FALSE(BvCustomCulvertReload::run(nullptr, document));
    OvFileDialogManager::setDialogFunctions(OvFileDialogFunctions());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(document.productData(0).product_index, before.product_index);
    // An empty dialog answer is not stored as the directory.
    EXPECT_EQ(BvPresetCatalog::customCulvertsDir(), QString());
}
