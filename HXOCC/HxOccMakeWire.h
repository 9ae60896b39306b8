#pragma once

#include "HXOCCExport.h"

#include <TopoDS_Shape.hxx>
#include <vector>

// Joins loose edges and wires into as few wires as OpenCASCADE's wire maker can connect, trying the
// pending items greedily pass after pass, and reports which inputs went into wires and which stayed alone.
class HXOCC_EXPORT HxOccMakeWire
{
public:
    // One input: an edge or a wire; tag and flag are the caller's and are copied unchanged.
    struct item_t
    {
        TopoDS_Shape shape;
        int tag = 0;
        bool flag = false;
    };

    // Replaces the three outputs: the wires made, the items that went into them and the items that joined
    // nothing; every input lands in exactly one of joined and unjoined (a null item in unjoined, untried).
    // Raises std::logic_error when a seed cannot start a wire and Standard_TypeMismatch for an item that
    // is neither an edge nor a wire; the outputs are assigned only on success.
    static void perform(const std::vector<item_t>& items, std::vector<TopoDS_Shape>& wires,
                        std::vector<item_t>& joined, std::vector<item_t>& unjoined);

    HxOccMakeWire() = delete;
};
