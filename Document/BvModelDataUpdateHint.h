#pragma once

#include <QFlags>
#include <QMetaType>

// Which parts of a BvModelData changed; travels with the record through queued signals.
enum BvModelDataUpdateFlag : int
{
    BvModelDataUpdateNone = 0x0,
    BvModelDataUpdateMesh = 0x1, // meshDensity
    BvModelDataUpdateView = 0x2  // meshView
};

Q_DECLARE_FLAGS(BvModelDataUpdateHint, BvModelDataUpdateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(BvModelDataUpdateHint)
Q_DECLARE_METATYPE(BvModelDataUpdateHint)
