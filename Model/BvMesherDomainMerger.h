#pragma once

#include "BvException.h"
#include "BvMesherDomain.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

// Joins the meshed domains of the placed products into the battery's one domain: nodes shifted by
// each product's offset, the three quadratic element lists renumbered, the common soil side of
// neighbouring products made to conform (BvCommonSideConformer) and its nodes (those with fixX
// within 1e-4 of an earlier product's fixX node) shared, so the soil runs on across it.
class BvMesherDomainMerger
{
public:
    // One product: its domain in its own coordinates, where the battery puts it (metres) and its
    // row, named in messages.
    struct Part
    {
        boost::shared_ptr<const BvMesherDomain> domain;
        double offsetX = 0.0;
        double offsetY = 0.0;
        int product = 0;
    };

    // Two neighbouring products whose soil blocks do not meet along their common side: sharing it
    // would leave the higher block held by a wall inside the soil. The message is for the user.
    class SideMismatch : public BvException
    {
    public:
        SideMismatch(const std::string& message, int leftProduct, int rightProduct);
        int leftProduct() const { return m_leftProduct; }
        int rightProduct() const { return m_rightProduct; }

    private:
        int m_leftProduct, m_rightProduct;
    };

    // Distance within which two fixX nodes of neighbouring products become one node (metres).
    static constexpr double shareTolerance = 1e-4;

    // A new domain holding nodes and quadratic lists only; null when parts is empty. One part is
    // copied with its own ids; with several, node and element ids become their merged positions.
    // Every part's domain must be non-null with its element node references inside its node list;
    // the parts come from left to right. Raises SideMismatch when two neighbours' sides on one line
    // span different heights or cannot be split to match.
    static boost::shared_ptr<BvMesherDomain> merge(const std::vector<Part>& parts);
};
