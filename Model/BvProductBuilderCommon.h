#pragma once

#include "BvProductBuilder.h"

// What the fourteen product builders share: their names, the catalogue lookup, mesh sizes, the
// corrected flag, the offset that moves the display shapes, and the lists a build fills. The
// parameter groups derive from it and bring their own record (derived from BvProductBuilderPrivate).
class BvProductBuilderCommon : public BvProductBuilder
{
public:
    // The builder's class name (the tag of its catalogue's log lines) and its catalogue name.
    const char* className() const { return m_className; }
    const char* catalogueName() const { return m_catalogueName; }

    const QStringList& configurationCodes() const override;
    BvProductBuilderVRepContainer visualShapes() const override;
    void setMeshSizes(double fineMeshSize, double soilMeshSize) override;
    bool parametersCorrected() const override;
    BvProductBuilderPrivate* privateData() override;
    // Moves every structure, footing and soil shape by the change of offset; no move when the offset
    // is unchanged. The mesher domain stays in the product's own coordinates.
    void setOffset(double x, double y) override;
    void offset(double& x, double& y) const override;
    boost::shared_ptr<BvMesherDomain> mesherDomain() const override;
    // False until a group that can place the anchors overrides it.
    bool slopeAnchorPoints(double& x1, double& y1, double& x2, double& y2) const override;

    // The parameter reading, extents and build of each group override these; until then they throw
    // BvException "<class>::<operation>: not available yet".
    void build() override;
    void setParameters(const BvProductData& row) override;
    void extents(double& soilLeft, double& soilRight, double& bottom, double& top, double& structureLeft,
                 double& structureRight) const override;

protected:
    // className and catalogueName must live for the whole run (string literals). data is the group's
    // record; a fresh builder gets the defaults of BvProductBuilderPrivate.
    BvProductBuilderCommon(const char* className, const char* catalogueName,
                           const boost::shared_ptr<BvProductBuilderPrivate>& data);
    BvProductBuilderCommon(const char* className, const char* catalogueName);

private:
    [[noreturn]] void notAvailable(const char* operation) const;

    const char* m_className;
    const char* m_catalogueName;
};
