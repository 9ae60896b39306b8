#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <string>

class BvDocumentData;

// What the four layer and load tables share: a flat table over one list of the document, every
// cell editable, numbers that must be finite, and headers given as (title, tooltip) lists. A table
// says how many rows its list has, what a cell shows and how an edit is stored; a value that no
// soil or material can have is refused with the analysis' own message (valueRefused).
class BvQDocumentTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A horizontal header of a table from its two lists: display role the title, tool-tip role the
    // tooltip, invalid for other roles and sections.
    static QVariant horizontalHeader(int section, int role, const QStringList& titles,
                                     const QStringList& tooltips);

signals:
    // A typed value was refused; message names the row, the field and the rule.
    void valueRefused(const QString& message);

protected:
    // data is lent and must outlive the model. One column per title; tooltips has one per title.
    BvQDocumentTableModel(BvDocumentData* data, const QStringList& titles, const QStringList& tooltips,
                          QObject* parent);

    // The number of rows of the table's list in the document.
    virtual size_t rows() const = 0;
    // What the cell at row and column shows (both within the table).
    virtual QVariant cell(size_t row, int column) const = 0;
    // Stores an edit of the cell at row and column (both within the table) in the document; false
    // when the value is refused or changes nothing.
    virtual bool storeCell(size_t row, int column, const QVariant& value) = 0;
    // The vertical header: the row's number from 1 for the display role.
    virtual QVariant verticalHeader(int section, int role) const;

    // Stores the value's text in field; false when it is the same text.
    static bool storeText(std::string& field, const QVariant& value);
    // The value as a finite double; false for anything else.
    static bool finiteNumber(const QVariant& value, double& number);
    // Stores a number edit: fieldFor(v) names the field it goes to and may adjust v to the column's
    // rule, or gives nullptr to refuse it. False when refused, not a finite number, or no change.
    template <class FieldFor> static bool storeNumber(const QVariant& value, FieldFor fieldFor)
    {
        double v = 0.0;
        if (!finiteNumber(value, v))
            return false;
        double* field = fieldFor(v);
        if (!field || v == *field)
            return false;
        *field = v;
        return true;
    }
    // The same for a record whose first column is its name and whose other columns are numbers.
    template <class Record, class FieldFor>
    static bool storeNameOrNumber(Record& record, int column, const QVariant& value, FieldFor fieldFor)
    {
        return column == 0 ? storeText(record.name, value) : storeNumber(value, fieldFor);
    }

    // For the document's signals: one row's values changed (a row past the end is ignored), or the
    // list changed as a whole.
    void rowChanged(size_t row);
    // True for an empty refusal; otherwise emits valueRefused with it and answers false.
    bool acceptable(const std::string& refusal);
    void resetModel();

    BvDocumentData* m_data;

private:
    // A valid index of this model (an invalid one is no error: views ask with it).
    bool isCell(const QModelIndex& index) const;

    QStringList m_titles;
    QStringList m_tooltips;
};
