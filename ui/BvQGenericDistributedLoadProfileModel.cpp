/*
 * Shows the distributed load profile as an abscissa column and a pressure column over the
 * document's point list; added or removed points and a profile reset reset the model, while a
 * changed point refreshes its row. An edit copies the point, stores the new number in the copy and
 * writes it back through setDistributedProfilePoint. With two or more points a typed x is placed
 * on the surface by BvLoadPlacement, and a moved abscissa is reported as a user warning under
 * "Loads".
 */
#include "BvQGenericDistributedLoadProfileModel.h"

#include "BvDocumentData.h"
#include "BvLoadPlacement.h"
#include "BvLoadShapes.h"
#include "BvUserWarning.h"

BvQGenericDistributedLoadProfileModel::BvQGenericDistributedLoadProfileModel(BvDocumentData* data,
                                                                             QObject* parent)
    : BvQDocumentTableModel(data, {tr("x [m]"), tr("σ [Pa]")},
                            {tr("Abscissa from the leftmost edge of the model [m]"),
                             tr("Pressure magnitude [Pa = N/m²]. Positive = downward (along -Y, gravity "
                                "direction). Negative = uplift (along +Y).")},
                            parent)
{
    using Model = BvQGenericDistributedLoadProfileModel;
    connect(data, &BvDocumentData::distributedProfilePointAdded, this, &Model::resetModel);
    connect(data, &BvDocumentData::distributedProfilePointRemoved, this, &Model::resetModel);
    connect(data, &BvDocumentData::distributedProfilePointChanged, this, &Model::rowChanged);
    connect(data, &BvDocumentData::distributedProfileReset, this, &Model::resetModel);
}

size_t BvQGenericDistributedLoadProfileModel::rows() const
{
    return m_data->distributedProfilePointCount();
}

QVariant BvQGenericDistributedLoadProfileModel::cell(size_t row, int column) const
{
    // Column 0 is x and any other column is sigma; both are given as doubles.
    const BvDistributedProfilePoint& point = m_data->distributedLoad().points[row];
    return column == 0 ? point.x : point.sigma;
}

bool BvQGenericDistributedLoadProfileModel::storeCell(size_t row, int column, const QVariant& value)
{
    // A copy, so a rejected or unchanged edit leaves the document untouched.
    BvDistributedProfilePoint point = m_data->distributedLoad().points[row];
    const double surface = currentSkylineWidth();
    bool placed = false; // x was kept on the surface
    double typedX = point.x;
    const bool changed = storeNumber(value,
                                     [&](double& v)
                                     {
                                         // A single point is a uniform load, whose abscissa does not matter.
                                         if (column == 0 && m_data->distributedProfilePointCount() >= 2)
                                         {
                                             placed = true;
                                             typedX = v;
                                             // The placed value replaces v, so it is what
                                             // storeNumber compares and stores.
                                             v = BvLoadPlacement::profilePoint(v, surface);
                                         }
                                         return column == 0 ? &point.x : &point.sigma;
                                     });
    // Fires whenever placement moved x away from the typed value, even when the placed x equals
    // the stored one and the edit changes nothing; the message counts rows from 1.
    if (placed && typedX != point.x)
        BvUserWarning::write("Loads", BvLoadPlacement::profilePointMoved(row + 1, typedX, point.x, surface));
    if (!changed)
        return false;
    // The document is written only when the stored number really changed.
    m_data->setDistributedProfilePoint(row, point);
    return true;
}
