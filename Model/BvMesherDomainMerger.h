#pragma once

#include "BvMesherDomain.h"

#include <boost/shared_ptr.hpp>
#include <vector>

// Joins the meshed domains of the placed products into the battery's one domain: nodes shifted by
// each product's offset, the three quadratic element lists renumbered, and the nodes of touching
// soil sides (those with fixX within 1e-4 of an earlier product's fixX node) shared.
class BvMesherDomainMerger
{
public:
    // One product: its domain in its own coordinates and where the battery puts it (metres).
    struct Part
    {
        boost::shared_ptr<const BvMesherDomain> domain;
        double offsetX = 0.0;
        double offsetY = 0.0;
    };

    // Distance within which two fixX nodes of neighbouring products become one node (metres).
    static constexpr double shareTolerance = 1e-4;

    // A new domain holding nodes and quadratic lists only; null when parts is empty. One part is
    // copied with its own ids; with several, node and element ids become their merged positions.
    // Every part's domain must be non-null with its element node references inside its node list.
    static boost::shared_ptr<BvMesherDomain> merge(const std::vector<Part>& parts);
};
