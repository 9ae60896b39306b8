#pragma once

#include "HXOCCExport.h"

#include <string>

class ShapeFix_Shape;

// What the global healing step logs after tool.Perform() answered performed: one line per DONE
// status, " - Failed.\n" when a FAIL status is set, " - Nothing done, shape is OK.\n" otherwise.
HXOCC_EXPORT std::string globalFixReport(bool performed, const ShapeFix_Shape& tool);
