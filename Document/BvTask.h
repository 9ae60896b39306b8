#pragma once

#include <QMetaType>

// The task pane the user works in; carried by the application manager's currentTaskChanged signal.
enum class BvTask : int
{
    Geometry = 0,
    Loads = 1,
    Analysis = 2,
    Results = 3
};

Q_DECLARE_METATYPE(BvTask)
