#pragma once

#include "HxExport.h"

#include <cstdint>

// Hands out the revision numbers of committed display data: one process-wide counter, thread-safe,
// starting at 1, so a number never repeats and 0 can mean "never committed".
class HX_EXPORT HxRevision
{
public:
    static std::uint64_t next();
};
