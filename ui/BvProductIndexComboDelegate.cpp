/*
 * Fills the product combo from the builder registered for the row's product type, read as text
 * from column 6 of the same row; an unknown type or a type without a builder leaves the combo
 * empty.
 */
#include "BvProductIndexComboDelegate.h"

#include "BvException.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "BvProductType.h"

#include <QComboBox>

BvProductIndexComboDelegate::BvProductIndexComboDelegate(QObject* parent)
    : BvComboDelegate(Match::Index, parent)
{
}

void BvProductIndexComboDelegate::addEntries(QComboBox* combo, const QModelIndex& index) const
{
    QStringList codes;
    try
    {
        const QModelIndex categoryCell = index.model()->index(index.row(), 6);
        // A BvException thrown while converting the type or fetching its builder goes to the catch
        // below.
        const int type = BvProductType::fromString(categoryCell.data(Qt::EditRole).toString().toStdString());
        codes = BvProductBuilderFactory::instance()
                    .getBuilder(static_cast<BvProductType::Value>(type))
                    ->configurationCodes();
    }
    catch (const BvException&)
    {
        return; // a category without a builder offers nothing
    }
    for (const QString& code : codes)
        addEntry(combo, code);
}
