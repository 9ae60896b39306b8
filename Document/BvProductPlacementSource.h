#pragma once

#include <cstddef>

// What the traffic conversion needs of the laid-out battery: the builder slots, where each built
// product sits along the model and where the ground surface starts. The product build cache
// implements it and registers itself with its document (BvDocumentData::setPlacementSource), so
// the document layer never reaches up to the cache.
class BvProductPlacementSource
{
public:
    virtual ~BvProductPlacementSource() = default;
    // Number of builder slots (one per product row after a rebuild; 0 before the first).
    virtual std::size_t builderCount() const = 0;
    // The x placement offset of the product in slot i; false when the slot has no builder (out of
    // range or failed to build).
    virtual bool builderOffsetX(std::size_t i, double& x) const = 0;
    // x of the first point of the ground-surface line; 0 when the line is empty.
    virtual double firstSkylineX() const = 0;
};
