#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class BvDocumentData;

// What the four layer and load tables share: a flat table over one list of the document, every
// cell editable, numbers that must be finite, and headers given as (title, tooltip) lists.
class BvQDocumentTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    // data is lent and must outlive the model.
    BvQDocumentTableModel(BvDocumentData* data, QObject* parent);

    // The horizontal headers from the two lists; the vertical display role from verticalHeader.
    QVariant horizontalHeader(int section, int role, const QStringList& titles,
                              const QStringList& tooltips) const;
    // A valid index of this model (an invalid one is no error: views ask with it).
    bool isCell(const QModelIndex& index) const
    {
        return index.isValid() && checkIndex(index, CheckIndexOption::IndexIsValid);
    }
    // True for the edit role on a valid index of this model.
    bool isEdit(const QModelIndex& index, int role) const;
    // The value as a finite double; false for anything else.
    static bool finiteNumber(const QVariant& value, double& number);
    // x limited to [0, width] (non-negative first, so a negative width gives 0).
    static double clampToWidth(double x, double width);
    // Both rows of a flat table answer no children below a valid parent.
    int rowsUnder(const QModelIndex& parent, size_t count) const;
    void resetModel();

    BvDocumentData* m_data;
};
