/*
 * Edits the generic line loads as a table of x, P and width, one row per wheel. The document's
 * add, remove and reset signals rebuild the whole table, while a changed point repaints only its
 * row. storeCell works on a copy of the point and keeps the width at least 1e-6 m. It also moves
 * the centre so the wheel sits on the current ground surface, writes a warning for each
 * adjustment, and hands the result back to the document only when something changed.
 */
#include "BvQGenericLineLoadModel.h"

#include "BvDocumentData.h"
#include "BvLoadPlacement.h"
#include "BvLoadShapes.h"
#include "BvStringUtils.h"
#include "BvUserWarning.h"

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
    // Any column other than 0 or 1 reads as the width, matching the three headers.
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
    // A copy, so that the clamped and re-placed values are only written back through
    // setLineLoadPoint at the end.
    BvLineLoadPoint load = m_data->lineLoad().points[row];
    const double surface = currentSkylineWidth();
    double typedX = load.x;
    double typedWidth = load.width;
    // The lambda picks the field for the column and may replace the typed number v before it is
    // stored. typedX and typedWidth keep what was typed, so the warnings can report both the typed
    // and the used value.
    const bool changed = storeNumber(value,
                                     [&](double& v)
                                     {
                                         if (column == 0)
                                         {
                                             typedX = v;
                                             v = BvLoadPlacement::wheelCentre(v, load.width, surface);
                                             return &load.x;
                                         }
                                         if (column == 2)
                                         {
                                             typedWidth = v;
                                             // A typed width of 0 or less is stored as 1e-6 m; for
                                             // example, 0 is stored as 1e-6 and the warning below
                                             // names both numbers.
                                             v = std::max(v, 1e-6);
                                             return &load.width;
                                         }
                                         return &load.P;
                                     });
    if (column == 2 && typedWidth != load.width)
        BvUserWarning::write("Loads", BvStringUtils::concat("Wheel ", row + 1, ": width ", typedWidth,
                                                            " m is below the minimum ", load.width,
                                                            " m: ", load.width, " m is used."));
    // A wider wheel may now reach past the surface: it moves as a typed position would.
    bool moved = column == 0 && typedX != load.x;
    // load.x is re-placed with the new width. typedX still holds the old x here, so wheelMoved
    // reports the position before and after the move.
    if (changed && column == 2)
    {
        const double placed = BvLoadPlacement::wheelCentre(load.x, load.width, surface);
        moved = placed != load.x;
        load.x = placed;
    }
    if (moved)
        BvUserWarning::write("Loads",
                             BvLoadPlacement::wheelMoved(row + 1, typedX, load.width, load.x, surface));
    // Warnings above can be written even when nothing is stored.
    if (!changed)
        return false;
    m_data->setLineLoadPoint(row, load);
    return true;
}
