#include "BvQGenericLineLoadModel.h"

#include "BvDocumentData.h"
#include "BvLoadShapes.h"

#include <algorithm>

BvQGenericLineLoadModel::BvQGenericLineLoadModel(BvDocumentData* data, QObject* parent)
    : BvQDocumentTableModel(
          data, {tr("x [m]"), tr("P [N/m]"), tr("width [m]")},
          {tr("Centre position along the global x-axis, measured from the leftmost edge of the model"),
           tr("Line-load value [N/m]. Sign convention: P > 0 ⇒ downward (-Y, gravity-like surcharge); P < 0 "
              "⇒ "
              "upward (uplift)."),
           tr("In-plane spreading width [m]. The FEM applies σ = P/width over [x - width/2, x + width/2]. "
              "Must "
              "be strictly positive.")},
          parent)
{
    connect(data, &BvDocumentData::lineLoadPointAdded, this, &BvQGenericLineLoadModel::resetModel);
    connect(data, &BvDocumentData::lineLoadPointRemoved, this, &BvQGenericLineLoadModel::resetModel);
    connect(data, &BvDocumentData::lineLoadPointChanged, this, &BvQGenericLineLoadModel::rowChanged);
    connect(data, &BvDocumentData::lineLoadReset, this, &BvQGenericLineLoadModel::resetModel);
}

size_t BvQGenericLineLoadModel::rows() const
{
    return m_data->lineLoadPointCount();
}

QVariant BvQGenericLineLoadModel::cell(size_t row, int column) const
{
    const BvLineLoadPoint& load = m_data->lineLoad().points[row];
    switch (column)
    {
    case 0:
        return load.x;
    case 1:
        return load.P;
    default:
        return load.width;
    }
}

bool BvQGenericLineLoadModel::storeCell(size_t row, int column, const QVariant& value)
{
    BvLineLoadPoint load = m_data->lineLoad().points[row];
    const bool changed = storeNumber(value,
                                     [&](double& v)
                                     {
                                         if (column == 0)
                                         {
                                             v = clampToWidth(v, currentSkylineWidth());
                                             return &load.x;
                                         }
                                         if (column == 2)
                                         {
                                             v = std::max(v, 1e-6);
                                             return &load.width;
                                         }
                                         return &load.P;
                                     });
    if (!changed)
        return false;
    m_data->setLineLoadPoint(row, load);
    return true;
}
