#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <string>

class BvDocumentData;

// What the four layer and load tables share: a flat table over one list of the document, every
// cell editable, numbers that must be finite, and headers given as (title, tooltip) lists. A value
// that no soil or material can have is refused with the analysis' own message (valueRefused).
class BvQDocumentTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A horizontal header of a table from its two lists: display role the title, tool-tip role the
    // tooltip, invalid for other roles and sections.
    static QVariant horizontalHeader(int section, int role, const QStringList& titles,
                                     const QStringList& tooltips);

signals:
    // A typed value was refused; message names the row, the field and the rule.
    void valueRefused(const QString& message);

protected:
    // data is lent and must outlive the model.
    BvQDocumentTableModel(BvDocumentData* data, QObject* parent);

    // A valid index of this model (an invalid one is no error: views ask with it).
    bool isCell(const QModelIndex& index) const
    {
        return index.isValid() && checkIndex(index, CheckIndexOption::IndexIsValid);
    }
    // True for the display or edit role on a valid index of this model.
    bool isShown(const QModelIndex& index, int role) const
    {
        return (role == Qt::DisplayRole || role == Qt::EditRole) && isCell(index);
    }
    // Stores the value's text in field; false when it is the same text.
    static bool storeText(std::string& field, const QVariant& value);
    // True for the edit role on a valid index of this model.
    bool isEdit(const QModelIndex& index, int role) const;
    // The value as a finite double; false for anything else.
    static bool finiteNumber(const QVariant& value, double& number);
    // x limited to [0, width] (non-negative first, so a negative width gives 0).
    static double clampToWidth(double x, double width);
    // True for an empty refusal; otherwise emits valueRefused with it and answers false.
    bool acceptable(const std::string& refusal);
    // Both rows of a flat table answer no children below a valid parent.
    int rowsUnder(const QModelIndex& parent, size_t count) const;
    void resetModel();

    BvDocumentData* m_data;
};
