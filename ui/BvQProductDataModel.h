#pragma once

#include "BvProductData.h"

#include <QAbstractItemModel>
#include <string>

class BvDocumentData;

// The culvert rows of the document as a flat table of fifteen columns, edited in place. It keeps
// neighbouring culverts consistent: a row's left soil width follows the previous row's right width,
// and the soil slopes between two culverts are computed from their builders' extents.
class BvQProductDataModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // data is lent and must outlive the model.
    BvQProductDataModel(BvDocumentData* data, QObject* parent);
    ~BvQProductDataModel() override;

    // The application manager's table over its document data, created on the first call with the
    // manager's signal companion as Qt parent. GUI thread only.
    static BvQProductDataModel* ofApplicationManager();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Joins every pair of neighbours: left width from the previous right width, soil slopes and the
    // computed bottom angles from the extents. Writes into the document's rows without signals.
    void updateSlopeAngles();
    // The extents of row from the factory's shared builder of its type; false after a failure, whose
    // text is on std::cerr. A row the builder corrected is posted back to the document instead, and
    // the correction is told as a warning.
    bool queryProductEndPoints(const BvProductData& row, double& soilLeft, double& soilRight, double& bottom,
                               double& top, double& structureLeft, double& structureRight);

private slots:
    void onProductDataCountChanged(int n);
    void onProductDataChanged(BvProductData pdata);
    void onProductBuildErrorChanged(size_t location);

private:
    // Writes the builder's corrected copy of given back one event later and tells what was corrected;
    // failure is the builder's own message, for the developer log.
    void postCorrection(const BvProductData& given, const BvProductData& corrected,
                        const std::string& failure);
    // A valid index of this model (an invalid one is no error: views ask with it).
    bool isCell(const QModelIndex& index) const
    {
        return index.isValid() && checkIndex(index, CheckIndexOption::IndexIsValid);
    }
    bool isRow(int row) const;
    QVariant cellValue(const BvProductData& row, int column) const;
    // Writes value into the row's field of column; false when it is refused or equal.
    bool writeCell(BvProductData& row, int column, const QVariant& value) const;

    BvDocumentData* m_data;
};
