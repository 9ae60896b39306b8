#pragma once

#include "BvProductBuilder.h"
#include "BvProductType.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <functional>
#include <map>
#include <vector>

// A product builder for the build-cache tests. Its soil block follows the row: structure from -1 to
// 1, soil from -1 - soil_width_left to 1 + soil_width_right, bottom level_y, top level_y + 2 +
// soil_height; its slope anchors are the structure's bottom corners and its domain a BvTestBlock of
// the soil block. A script, keyed by row, makes it throw or correct its row.
class BvFakeProductBuilder : public BvProductBuilder
{
public:
    enum class Failure
    {
        None,
        Bv,        // BvException "fake failure" from function "fake"
        Occ,       // Standard_Failure "fake failure"
        Std,       // std::runtime_error "fake failure"
        Other,     // an int
        Incomplete // build gives a domain without interfaces
    };

    // What the builder of one row does; rows without an entry build normally.
    struct Behaviour
    {
        Failure parameters = Failure::None;
        Failure build = Failure::None;
        // Applied to a copy of the row: when it changes the row (or always, when sticky) the copy
        // becomes the builder's row and setParameters throws a BvException reporting a correction.
        std::function<void(BvProductData&)> correct;
        bool sticky = false;
        bool anchors = true;
        int cellsX = 3;
        int cellsY = 2;
    };

    // Shared by the builders of one test: the behaviours and every builder made, in order.
    struct Script
    {
        std::map<int, Behaviour> rows;
        std::vector<boost::shared_ptr<BvFakeProductBuilder>> made;
        // Rows whose builders were built, in order.
        std::vector<int> builtRows() const;
    };

    explicit BvFakeProductBuilder(const boost::shared_ptr<Script>& script);

    // A creation function for the cache that makes fakes recording into script.
    static std::function<boost::shared_ptr<BvProductBuilder>(BvProductType::Value)>
    creation(const boost::shared_ptr<Script>& script);

    BvProfileType::Value profileType() const override { return BvProfileType::K200; }
    const QString& displayName() const override;
    const QStringList& configurationCodes() const override;
    void build() override;
    BvProductBuilderVRepContainer visualShapes() const override { return m_shapes; }
    void setMeshSizes(double fineMeshSize, double soilMeshSize) override;
    void setParameters(const BvProductData& row) override;
    bool parametersCorrected() const override;
    BvProductBuilderPrivate* privateData() override { return d.get(); }
    void extents(double& soilLeft, double& soilRight, double& bottom, double& top, double& structureLeft,
                 double& structureRight) const override;
    void setOffset(double x, double y) override;
    void offset(double& x, double& y) const override;
    boost::shared_ptr<BvMesherDomain> mesherDomain() const override { return m_domain; }
    bool slopeAnchorPoints(double& x1, double& y1, double& x2, double& y2) const override;

    bool built = false;
    int setOffsetCalls = 0;

private:
    Behaviour behaviour() const;

    // Weak: the script keeps its builders.
    boost::weak_ptr<Script> m_script;
    boost::shared_ptr<BvMesherDomain> m_domain;
    BvProductBuilderVRepContainer m_shapes;
};
