#include "BvQDocumentTableModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

BvQDocumentTableModel::BvQDocumentTableModel(BvDocumentData* data, QObject* parent)
    : QAbstractTableModel(parent), m_data(data)
{
}

Qt::ItemFlags BvQDocumentTableModel::flags(const QModelIndex& index) const
{
    if (!isCell(index))
        return Qt::NoItemFlags;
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

bool BvQDocumentTableModel::storeText(std::string& field, const QVariant& value)
{
    const std::string text = value.toString().toStdString();
    if (text == field)
        return false;
    field = text;
    return true;
}

bool BvQDocumentTableModel::isEdit(const QModelIndex& index, int role) const
{
    return role == Qt::EditRole && isCell(index);
}

// The document writer refuses non-finite numbers, so one stored NaN would make every later save fail.
bool BvQDocumentTableModel::finiteNumber(const QVariant& value, double& number)
{
    bool ok = false;
    const double converted = value.toDouble(&ok);
    if (!ok || !std::isfinite(converted))
        return false;
    number = converted;
    return true;
}

double BvQDocumentTableModel::clampToWidth(double x, double width)
{
    return std::max(0.0, std::min(x, width));
}

int BvQDocumentTableModel::rowsUnder(const QModelIndex& parent, size_t count) const
{
    if (parent.isValid())
        return 0;
    return static_cast<int>(std::min<size_t>(count, static_cast<size_t>(std::numeric_limits<int>::max())));
}

void BvQDocumentTableModel::resetModel()
{
    beginResetModel();
    endResetModel();
}

bool BvQDocumentTableModel::acceptable(const std::string& refusal)
{
    if (refusal.empty())
        return true;
    emit valueRefused(QString::fromStdString(refusal));
    return false;
}
