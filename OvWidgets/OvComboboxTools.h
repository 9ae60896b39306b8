#pragma once

#include "OvWidgetsExport.h"

class QComboBox;
class QCompleter;
class QListView;

// Tuning for combo boxes, completers and list views that hold many items: uniform item sizes and
// batched layout keep long lists fast. Each function does nothing for a null argument.
class OVWIDGETS_EXPORT OvComboboxTools
{
public:
    OvComboboxTools() = delete;

    // Sizes the box to a minimum contents length and tunes its list view and completer.
    static void tweak(QComboBox* comboBox);
    // Case-insensitive completion over a case-sensitively sorted model; tunes its popup list.
    static void tweak(QCompleter* completer);
    static void tweak(QListView* listView);
};
