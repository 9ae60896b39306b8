#pragma once

#include "HxOccPdfVectorData.h"

#include <string>

// Checks the invariants of a page's vector data in a fixed order: one verb and one group index per
// primitive, known verbs, the matching number of coordinates, group indices inside the table, one of
// the four rotations, a crop box with area and a positive user unit. The first failing check writes its
// message and the answer is false; when all pass message is left empty. Never throws.
bool validatePdfVectorData(const HxOccPdfVectorData& data, std::string& message);
