/*
 * Reloads the product catalogues from a folder the user picks while keeping each row on its model.
 * Each row's code is read through the old lists, the folder is switched, then each row's index is
 * looked up in the lists read afterwards. The two passes must stay on either side of
 * setCustomCulvertsDir.
 */
#include "BvCustomCulvertReload.h"

#include "BvDocumentData.h"
#include "BvPresetCatalog.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "OvFileDialogFunctions.h"
#include "OvFileDialogManager.h"

#include <QStringList>
#include <vector>

namespace
{
// The builder of a row's product type, or none (a type outside the enumeration has none).
boost::shared_ptr<BvProductBuilder> builderOf(const BvProductData& row)
{
    // The factory's exceptions for an unknown type become a null builder, so both passes skip such
    // rows.
    try
    {
        return BvProductBuilderFactory::instance().getBuilder(
            static_cast<BvProductType::Value>(row.category));
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}
} // namespace

bool BvCustomCulvertReload::run(QWidget* parent, BvDocumentData& document)
{
    const QString folder = OvFileDialogManager::dialogFunctions().getExistingDirectory(
        parent, "Select Custom Culverts Directory", BvPresetCatalog::customCulvertsDir(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        return false;

    const std::size_t rows = document.products().size();
    // One code per row, left empty where the row had no builder or its index lay outside the list.
    std::vector<QString> codes(rows);
    for (std::size_t i = 0; i < rows; ++i)
    {
        const boost::shared_ptr<BvProductBuilder> builder = builderOf(document.productData(i));
        if (!builder)
            continue;
        const QStringList& list = builder->configurationCodes();
        // The whole 64-bit index: one beyond the list never aliases a model in it.
        const int64_t index = document.productData(i).product_index;
        if (index >= 0 && index < list.size())
            codes[i] = list.at(static_cast<int>(index));
    }

    BvPresetCatalog::setCustomCulvertsDir(folder);

    // Bounded by both counts, so codes is never read past its size and no row past the document's.
    for (std::size_t i = 0; i < rows && i < document.products().size(); ++i)
    {
        BvProductData row = document.productData(i);
        const boost::shared_ptr<BvProductBuilder> builder = builderOf(row);
        if (!builder || builder->configurationCodes().isEmpty())
            continue;
        // An empty code goes to index 0 without a lookup. For example, a row whose old index 7 lay
        // beyond a 5-code list kept no code and is set to 0.
        const int found = codes[i].isEmpty() ? -1 : builder->configurationCodes().indexOf(codes[i]);
        row.product_index = found < 0 ? 0 : found;
        document.setProductData(row);
    }
    return true;
}
