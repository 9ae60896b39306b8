#pragma once

#include "BvException.h"
#include "BvLayingArc.h"
#include "BvProductBuilderArch.h"
#include "BvProductBuilderE.h"
#include "BvProductBuilderPrivate.h"

#include <type_traits>
#include <vector>

// The laying steps of a builder, opened for the tests: a leaf builder whose protected build stages
// can be called one by one, so that the laying is tested without the later stages.
namespace BuilderTest
{
class LayingAccess
{
public:
    virtual ~LayingAccess() = default;
    virtual BvProductBuilder& builder() = 0;
    BvProductBuilderPrivate& data() { return *builder().privateData(); }
    // Outputs reset, then ring 1 alone (no offsets, no ring 2).
    virtual void ring() = 0;
    // Outputs reset, then the whole laying part of build.
    virtual void lay() = 0;
    virtual void lapOffsets() = 0;
    virtual void secondRing() = 0;
    // The group's own cross-section (before the raise), or empty for the groups without one.
    virtual std::vector<BvLayingArc> arcs() const = 0;
    virtual size_t place(int& plateIndex, const BvLayingArc& arc) = 0;
    virtual void layOn(const std::vector<BvLayingArc>& arcs) = 0;
    // Makes the first pass of the footing products fail after its contour step.
    bool failFirstContour = false;
};

template <class Leaf> class LayingProbe : public Leaf, public LayingAccess
{
public:
    BvProductBuilder& builder() override { return *this; }
    void ring() override
    {
        this->resetBuildOutputs();
        this->layRing();
    }
    void lay() override
    {
        this->resetBuildOutputs();
        this->layStructure();
    }
    void lapOffsets() override { this->applyLapOffsets(); }
    void secondRing() override { this->laySecondRing(); }
    std::vector<BvLayingArc> arcs() const override
    {
        if constexpr (std::is_base_of_v<BvProductBuilderE, Leaf> ||
                      std::is_base_of_v<BvProductBuilderArch, Leaf>)
            return this->crossSection();
        else
            return {};
    }
    size_t place(int& plateIndex, const BvLayingArc& arc) override
    {
        return this->placePlates(plateIndex, arc);
    }
    void layOn(const std::vector<BvLayingArc>& arcs) override { this->layArcs(arcs, nullptr); }

protected:
    void buildContourEdges() override
    {
        Leaf::buildContourEdges();
        if (failFirstContour)
            throw BvException("first pass failed", __FILE__, __LINE__, "buildContourEdges");
    }
};
} // namespace BuilderTest
