/*
 * Implements the Qt table interface once for the document tables: the overrides check the index
 * and role, then hand a valid cell to the subclass's rows, cell and storeCell. The static helpers
 * turn edits into text or finite numbers and report whether a field really changed. rowChanged and
 * resetModel relay the document's signals to views, and acceptable turns an analysis refusal into
 * valueRefused.
 */
#include "BvQDocumentTableModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

BvQDocumentTableModel::BvQDocumentTableModel(BvDocumentData* data, const QStringList& titles,
                                             const QStringList& tooltips, QObject* parent)
    : QAbstractTableModel(parent), m_data(data), m_titles(titles), m_tooltips(tooltips)
{
    Q_ASSERT(titles.size() == tooltips.size());
}

int BvQDocumentTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Qt counts rows as int, so a larger list is capped at the largest int.
    return static_cast<int>(std::min<size_t>(rows(), static_cast<size_t>(std::numeric_limits<int>::max())));
}

int BvQDocumentTableModel::columnCount(const QModelIndex& parent) const
{
    // Flat table: any valid parent has no children, and the columns follow the title list.
    return parent.isValid() ? 0 : m_titles.size();
}

QVariant BvQDocumentTableModel::data(const QModelIndex& index, int role) const
{
    // Only the display and edit roles reach cell; tool tips and other roles give an invalid
    // QVariant.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !isCell(index))
        return QVariant();
    return cell(static_cast<size_t>(index.row()), index.column());
}

bool BvQDocumentTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !isCell(index))
        return false;
    // No dataChanged is emitted here; a false answer keeps the view's old value.
    return storeCell(static_cast<size_t>(index.row()), index.column(), value);
}

QVariant BvQDocumentTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return verticalHeader(section, role);
    return horizontalHeader(section, role, m_titles, m_tooltips);
}

Qt::ItemFlags BvQDocumentTableModel::flags(const QModelIndex& index) const
{
    if (!isCell(index))
        return Qt::NoItemFlags;
    // Every valid cell is editable; storeCell decides what it takes.
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QVariant BvQDocumentTableModel::horizontalHeader(int section, int role, const QStringList& titles,
                                                 const QStringList& tooltips)
{
    if (section < 0 || section >= titles.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return titles.at(section);
    if (role == Qt::ToolTipRole)
        return tooltips.at(section);
    return QVariant();
}

QVariant BvQDocumentTableModel::verticalHeader(int section, int role) const
{
    // Rows are numbered from 1: section 0 shows 1.
    return role == Qt::DisplayRole && section >= 0 ? QVariant(section + 1) : QVariant();
}

bool BvQDocumentTableModel::storeText(std::string& field, const QVariant& value)
{
    const std::string text = value.toString().toStdString();
    // The same text counts as no change, so the caller stores nothing.
    if (text == field)
        return false;
    field = text;
    return true;
}

// The document writer refuses non-finite numbers, so one stored NaN would make every later save fail.
bool BvQDocumentTableModel::finiteNumber(const QVariant& value, double& number)
{
    bool ok = false;
    const double converted = value.toDouble(&ok);
    // Text that is no number fails the conversion; isfinite then turns away infinities and NaN.
    if (!ok || !std::isfinite(converted))
        return false;
    number = converted;
    return true;
}

void BvQDocumentTableModel::rowChanged(size_t row)
{
    // The whole row, from column 0 to the last title's column, is reported; a row at or past
    // rows() is skipped, so no index outside the table is made.
    if (row < rows())
        emit dataChanged(index(static_cast<int>(row), 0), index(static_cast<int>(row), m_titles.size() - 1));
}

void BvQDocumentTableModel::resetModel()
{
    // An empty reset pair makes views drop their indexes and read every row again, which suits
    // additions, removals and whole-list changes alike.
    beginResetModel();
    endResetModel();
}

bool BvQDocumentTableModel::isCell(const QModelIndex& index) const
{
    // checkIndex with IndexIsValid also checks that the index belongs to this model and lies
    // within its rows and columns.
    return index.isValid() && checkIndex(index, CheckIndexOption::IndexIsValid);
}

bool BvQDocumentTableModel::acceptable(const std::string& refusal)
{
    // An empty refusal means the value passed the analysis' rules.
    if (refusal.empty())
        return true;
    emit valueRefused(QString::fromStdString(refusal));
    return false;
}
