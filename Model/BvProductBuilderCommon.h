#pragma once

#include "BvProductBuilder.h"
#include "BvProductBuilderIdentity.h"

#include <rapidjson/fwd.h>
#include <string>

class BvConfigurationReader;
class BvSoilBlock;
class HxShapeEdge;
struct BvConfigurationLayout;
struct BvLayingArc;
struct BvProductBuilderPrivateFooting;

// What the fourteen product builders share: their names, the catalogue lookup, the parameter stage
// (row copy, catalogue reading, checks), extents, offset, anchor points and the lists a build fills.
// The parameter groups derive from it, bring their own record (derived from
// BvProductBuilderPrivate) and answer the group hooks below; every message names the leaf class.
class BvProductBuilderCommon : public BvProductBuilder
{
public:
    // Estimated element count above which a row is refused (the mesher makes ~11,000 triangles/s).
    static constexpr int maxEstimatedElements = 500000;
    // Largest arc gap, closing move or foot correction the laying accepts (m); rows leave ~1e-4 m.
    static constexpr double joinTolerance = 1e-3;

    // Class name (the catalogue log's tag), catalogue name, configuration word, source file.
    const char* className() const { return m_identity.className; }
    const char* catalogueName() const { return m_identity.catalogueName; }
    const char* configurationWord() const { return m_identity.configurationWord; }
    const char* sourceFile() const { return m_identity.sourceFile; }

    const QStringList& configurationCodes() const override;
    BvProductBuilderVRepContainer visualShapes() const override;
    void setMeshSizes(double fineMeshSize, double soilMeshSize) override;
    // Clears the corrected flag, copies the row, reads the catalogue row, derives the working values,
    // checks them and (footing products) fits the concrete corners. Throws BvException on the first
    // failure; a repairable soil value is first corrected in the row copy and the flag set.
    void setParameters(const BvProductData& row) override;
    // The last setParameters corrected a value of the row copy before it threw.
    bool parametersCorrected() const override;
    BvProductBuilderPrivate* privateData() override;
    void extents(double& soilLeft, double& soilRight, double& bottom, double& top, double& structureLeft,
                 double& structureRight) const override;
    // Moves every shape by the change of offset; the domain stays in the product's own coordinates.
    void setOffset(double x, double y) override;
    void offset(double& x, double& y) const override;
    boost::shared_ptr<BvMesherDomain> mesherDomain() const override;
    // Closed products: the bottom arc's ends once built; open ones: the outermost pinned steel nodes
    // of the domain (lowest node index on equal x).
    bool slopeAnchorPoints(double& x1, double& y1, double& x2, double& y2) const override;
    // Resets every output, lays the plates with their contour (layStructure), draws the display
    // shapes and meshes the domain; BvException on the first failure, built stays false then.
    void build() override;

    // A new empty polyline of edge type 3, for every build stage.
    static boost::shared_ptr<HxShapeEdge> makeEdge();

protected:
    typedef std::vector<boost::shared_ptr<HxShapeEdge>> Polylines;

    // data is the group's record, made by the leaf's constructor.
    BvProductBuilderCommon(const BvProductBuilderIdentity& identity,
                           const boost::shared_ptr<BvProductBuilderPrivate>& data);

    // Group hooks.
    // The optional keys the group reads and the fields they fill.
    virtual void configurationLayout(BvConfigurationLayout& layout) = 0;
    // The group's derived values (lapOffsetUnit, bottomDepth and angles); after the common ones.
    virtual void deriveGroupValues() = 0;
    // Checks of catalogue values beyond the common ones; a failure calls invalidValue.
    virtual void checkGroupValues() const {}
    // Footing products: fits the concrete corners after the checks (fitConcreteCorner).
    virtual void fitArcs() {}
    // The structure's height above levelY including the soil under it, and its half width.
    virtual void structureBox(double& height, double& halfWidth) const = 0;
    // Closed products: the circle (radius r around (0, c)) and the angles of the anchors, left then
    // right, in degrees. False for the open products, whose anchors come from the domain.
    virtual bool anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const;

    // Build stages. Empties every build output (the corner lists too) and sets built to false;
    // groups with lists of their own extend it.
    virtual void resetBuildOutputs();
    // The laying part of build: ring 1, the centreline (joined before any offset), the contour step,
    // the lap offsets of ring 1 and ring 2. The arch and the footing products have their own.
    virtual void layStructure();
    // Lays ring 1 from plate 0 with plateIntervals1 into plateEdges, raised by levelY.
    virtual void layRing() = 0;
    // Moves the plates of plateEdges outward by the group's graded lap offsets.
    virtual void applyLapOffsets() = 0;
    // Lays ring 2 into secondRingPlateEdges with its offsets; the lists of ring 1 are in place again
    // afterwards on every path. Nothing for a product with one ring.
    virtual void laySecondRing() {}
    // The soil contour (BvException, function "buildContourEdges"); here the closed products'
    // structure contour and block lines L0..L6 after the skyline checks.
    virtual void buildContourEdges();
    // The closed products' contour: gap in lap units, soil depth under the structure, its height
    // (the span for the circular ones). False for the open and footing products.
    struct ClosedContour
    {
        double gapUnits = 0.0, bottomDepth = 0.0, height = 0.0;
    };
    virtual bool closedContour(ClosedContour& contour) const;
    // The product's finite-element domain (BvException, function "buildFemMesh", on any failure);
    // here the closed products' from the centreline and L0..L6.
    virtual void buildFemMesh();
    // The display shapes (sheet rings, soil block, materials, each shape committed once); here the
    // closed products with plate offsets.
    virtual void buildVisualShapes();
    // The closed products' plate offsets in laying order, in sections; null for the others.
    virtual const std::vector<int>* plateOffsetIntervals() const { return nullptr; }
    // Four rings of the lap-lengthened plates (ring 1 in rings 0 and 2, ring 2 in 1 and 3); a plate
    // with offset d > 0 is drawn 2d sections further back, its last ring shortened and a front piece
    // of ring 2 filling the gap. everyEnd: lengthen the ends of the first and last plate too.
    void addRings(const std::vector<int>& offsets, bool everyEnd);
    // Appends the soil block: the flat sides swept along the polylines (sections deep), the front face
    // bounded by front (outer loop first, then holes) and its copy depth further back.
    void addSoilBlock(const Polylines& sides, const Polylines& front, double depth, int sections);
    // The soil block of a closed structure: sides along the structure contour and L0..L6, the front
    // face L0..L6 with the structure contour as its hole.
    void addBlockAroundStructure(double depth, int sections);
    // A concrete corner: its three sides swept four plates deep, front and back face.
    void addFootingShape(const Polylines& sides);
    // Gives every shape without a material the palette's steel, concrete or soil material and commits it.
    void finishShapes();
    // The laid plates joined and cut at the split marks (vertices with u = 1) into pieces; the
    // stretch between two marks is left out.
    Polylines splitCentreline() const;
    // Checks the skyline of block against the threshold 0.3 mMin: a low end (or one too close to the
    // bottom) or a concrete corner too close under it levels that slope in the row copy, sets
    // corrected and throws; a vertex of the polylines closer to the skyline than the threshold
    // throws. Function "buildContourEdges".
    void checkSkyline(const BvSoilBlock& block, const Polylines& structure,
                      const BvProductBuilderPrivateFooting* corners = nullptr);
    // Footing products: draws the concrete corner outlines of this pass into the footing lists.
    virtual void buildFootingEdges() {}
    // Footing products' contour step: the three centreline pieces (the first pass keeps them and
    // makes the finite-element centreline), C0..C6 into structure 3.5 lapOffsetUnit out, then the
    // feet put on levelY and C7..C12 (blockLines null) or the chain closed and L0..L6 into
    // blockLines, after the skyline checks. top: the skyline over the axis.
    void buildFootingContour(BvProductBuilderPrivateFooting& lists, double top, double baseSpan,
                             Polylines& structure, Polylines* blockLines);
    // Footing products: the domain from the first pass's references (open: pinned ends).
    void buildFootingDomain(const BvProductBuilderPrivateFooting& lists, bool closed);

    // Laying helpers.
    // Lays the plates of plateIntervals1 from plateIndex on that the arc takes (while they are at
    // most 0.9 interval longer than it), sharing its angle by interval counts, one polyline per plate
    // at minMeshSize; advances plateIndex, answers the count; "Arc length too small to fit any
    // plate" when none fits.
    size_t placePlates(int& plateIndex, const BvLayingArc& arc);
    // Lays the arcs from plate 0 (perArc: the plate positions per arc); refuses arcs that do not meet.
    void layArcs(const std::vector<BvLayingArc>& arcs, std::vector<std::vector<size_t>>* perArc);
    // Refuses a ring whose last vertex lies more than joinTolerance from its first; with
    // moveLastVertex puts it exactly there (position only).
    void closeRing(bool moveLastVertex);
    // Open arches: refuses feet further than joinTolerance from y = 0; with setToZero puts them on it.
    void checkFeet(bool setToZero);
    // Adds levelY to every plate vertex.
    void raisePlates();
    // centreline = plateEdges joined, open.
    void joinCentreline();
    // Footing products: both passes of the laying part, the first without lap offsets (its corners
    // and contour lists stay as references); lapOffsetUnit is restored on every path.
    void layInTwoPasses(BvProductBuilderPrivateFooting& lists, bool feetOnLevel, Polylines& structure,
                        Polylines* blockLines);
    // Footing products: the corner triangle between a1 on the corner arc and a2 on the top arc, the
    // steel side moved out by 3 lapOffsetUnit, its mirror image, both raised by levelY.
    void drawFootingEdges(BvProductBuilderPrivateFooting& lists, const BvLayingArc& corner,
                          const BvLayingArc& top, double a1, double a2);
    // Refuses the cross-section: "Arcs of the <word> configuration do not join" (function layRing).
    [[noreturn]] void arcsDoNotJoin() const;

    // Helpers for the groups. max(profile depth / 3, 0.005 span): the lap unit of groups A, C and E.
    double profileLapOffsetUnit() const;
    // Refuses a catalogue value: "Invalid parameter value in <word> configuration: <key>".
    [[noreturn]] void invalidValue(const char* key) const;
    // The angles a1 on the corner arc (centre (rc - width/2, top - dropC)) and a2 on the top arc
    // (centre (0, top - rt)) whose points are (x1, x2) apart, a1 in (180 - limit, 180), a2 in
    // (90, 180 - limit), degrees; a missed fit throws "Concrete corner does not fit x1 and x2 in
    // <word> configuration.".
    void fitConcreteCorner(double rc, double rt, double width, double dropC, double top, double limitDeg,
                           double x1, double x2, double& a1, double& a2) const;

private:
    // Reads the catalogue row at the product index into the record (function "getParameters").
    void getParameters();
    void readConfiguration(const BvConfigurationReader& reader, const rapidjson::Value& configuration,
                           const BvConfigurationLayout& layout);
    // Ten checks in order with their corrections, the catalogue values and the element estimate.
    void validateParameters();
    void checkCatalogueValues(const BvConfigurationLayout& layout) const;
    [[noreturn]] void refuse(const std::string& message, const char* function) const;
    // Writes the repaired value into the row copy, sets the corrected flag, then refuses.
    [[noreturn]] void correctAndRefuse(double& rowField, double value, const std::string& message);
    bool pinnedLineAnchors(double& x1, double& y1, double& x2, double& y2) const;

    BvProductBuilderIdentity m_identity;
};
