// BvMesh::build: the analysis model of a meshed battery and its document.
#include "BvMesh.h"

#include "BvConstraintFix.h"
#include "BvConstraintInterface2D6N.h"
#include "BvDocumentData.h"
#include "BvElementBeam2D3N.h"
#include "BvElementTriangle2D6N.h"
#include "BvException.h"
#include "BvLayerValueRules.h"
#include "BvMaterialCohesiveContactMC2D.h"
#include "BvMaterialCohesiveElastic2D.h"
#include "BvMaterialDruckerPragerHyperbolic.h"
#include "BvMaterialElasticIsotropic3D.h"
#include "BvMesherDomain.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace
{
typedef boost::shared_ptr<BvMaterial> Material;

// Converts the friction angles, stored in degrees, to radians for std::tan below.
const double pi = 3.141592653589793;
// Concrete of the corner footings: a unit weight of 25 kN/m3 as a density.
const double concreteE = 3e10;
const double concreteNu = 0.2;
const double concreteRho = 2549.2905324448207;
// Thickness type K200_2_5, for beams when the document has no product row.
const int defaultThicknessType = 9;

// Marked noreturn so callers can refuse inside a branch without a return path; each message gets
// the BvMesh::build prefix and this file's location.
[[noreturn]] void refuse(const std::string& message)
{
    throw BvException("BvMesh::build: " + message, __FILE__, __LINE__, "build");
}

// Every soil and top-layer row and both load factors must give a sound material and finite
// loads; checked before the model is touched, by the same rules the tables apply as values are typed.
void checkDocument(const BvDocumentData& document)
{
    // Rows are checked in order; the first non-empty refusal aborts the build with that text, and
    // later rows are not checked.
    const std::vector<BvSoilMaterial>& soil = document.soilMaterials();
    for (size_t i = 0; i < soil.size(); ++i)
    {
        const std::string refusal = BvLayerValueRules::soilRefusal(soil[i], i);
        if (!refusal.empty())
            refuse(refusal);
    }
    const std::vector<BvTopLayer>& top = document.topLayers();
    for (size_t i = 0; i < top.size(); ++i)
    {
        const std::string refusal = BvLayerValueRules::topLayerRefusal(top[i], i);
        if (!refusal.empty())
            refuse(refusal);
    }
    // std::isfinite rejects NaN as well as both infinities.
    if (!std::isfinite(document.gammaSelfWeight()))
        refuse("the self-weight load factor is not a finite number.");
    if (!std::isfinite(document.gammaGeneric()))
        refuse("the load factor of the distributed and line loads is not a finite number.");
}

// The concrete flag wins: a triangle flagged both concrete and top layer is neither top-layer nor
// soil, and build gives it concrete.
bool isTopLayerTriangle(int flags)
{
    return !(flags & BvElement::ConcreteRegion) && (flags & BvElement::TopLayerRegion);
}

bool isSoilTriangle(int flags)
{
    return !(flags & BvElement::ConcreteRegion) && !(flags & BvElement::TopLayerRegion);
}

// With tieContact every interface is tied; without it only steel-concrete and top-layer-soil
// interfaces are, and all others need a soil row for their contact law.
bool isTiedInterface(int flags, bool tieContact)
{
    return tieContact || (flags & (BvElement::SteelConcreteInterface | BvElement::TopLayerSoilInterface));
}

// Every triangle and interface of the domain must find a material in the document.
void checkMaterials(const BvMesherDomain& domain, const BvDocumentData& document)
{
    const size_t soilRows = document.soilMaterials().size();
    const size_t topRows = document.topLayers().size();
    const std::vector<BvMesherDomain::triangle_quadratic_element>& triangles =
        domain.triangleQuadraticElements;
    for (size_t k = 0; k < triangles.size(); ++k)
    {
        const BvMesherDomain::triangle_quadratic_element& t = triangles[k];
        std::ostringstream text;
        // Each triangle yields at most one message, from the first failing branch; a negative
        // top-layer index is refused because build casts it to size_t to pick a row.
        if (isSoilTriangle(t.flags) && soilRows == 0)
            text << "soil triangle " << k << " has no material: the document has no soil row.";
        else if (isTopLayerTriangle(t.flags) && t.topLayer < 0)
            text << "top-layer triangle " << k << " has no material: its top-layer index is " << t.topLayer
                 << ".";
        else if (isTopLayerTriangle(t.flags) && topRows == 0)
            text << "top-layer triangle " << k << " (top layer " << t.topLayer
                 << ") has no material: the document has no top-layer row.";
        // The first triangle with a message stops the whole check.
        if (!text.str().empty())
            refuse(text.str());
    }
    const bool tie = document.analysisSettings().tieContact;
    const std::vector<BvMesherDomain::cohesive_quadratic_element>& interfaces =
        domain.cohesiveQuadraticElements;
    for (size_t k = 0; k < interfaces.size(); ++k)
        if (!isTiedInterface(interfaces[k].flags, tie) && soilRows == 0)
            refuse("interface " + std::to_string(k) +
                   " has no contact material: the document has no soil row.");
}

// The row of a soil or contact material for an object of the given stage: the laying plane up to
// the steel stage, soil layer stage - 1 above, the last row beyond the rows.
size_t rowForStage(int stage, size_t count)
{
    // count must be at least 1, as count - 1 on a size_t of 0 wraps; checkMaterials refuses every
    // case that would pass 0. With 4 rows: stage 0 or 1 gives row 0, stage 3 gives row 2, stage 9
    // gives row 3.
    if (stage <= 1)
        return 0;
    return std::min(static_cast<size_t>(stage - 1), count - 1);
}
} // namespace

void BvMesh::build(const BvMesherDomain& domain, const BvDocumentData& document,
                   const BvPolylinePoints& skyline)
{
    // Both checks run before clearObjects, so a refused document or domain leaves the current
    // model and its state untouched.
    checkDocument(document);
    checkMaterials(domain, document);
    // Taken before clearing, so a model not owned by a shared_ptr throws bad_weak_ptr with nothing
    // changed; every object below receives this pointer.
    const boost::shared_ptr<BvMesh> self = shared_from_this();

    clearObjects();
    resetAnalysisState();
    try
    {
        std::vector<Material> soil, contact, top;
        // soil and contact are built from the same rows in the same order, so one rowForStage
        // result picks matching rows in either.
        for (const BvSoilMaterial& row : document.soilMaterials())
            soil.push_back(boost::make_shared<BvMaterialDruckerPragerHyperbolic>(
                row.E, row.poisson, row.rho, row.c, row.phi, row.psi, false));
        // The friction coefficient is tan(phi); phi = 30 degrees gives about 0.577.
        for (const BvSoilMaterial& row : document.soilMaterials())
        {
            // Sliding points integrate with IMPL-EX and take part in the solver's error control, so
            // that the extrapolated slip cannot make the answer depend on the step size.
            contact.push_back(
                boost::make_shared<BvMaterialCohesiveContactMC2D>(std::tan(row.phi * pi / 180.0), true));
        }
        // One concrete prototype serves every concrete triangle; top layers get one prototype per
        // document row.
        const Material concrete =
            boost::make_shared<BvMaterialElasticIsotropic3D>(concreteE, concreteNu, concreteRho);
        for (const BvTopLayer& row : document.topLayers())
            top.push_back(boost::make_shared<BvMaterialElasticIsotropic3D>(row.E, row.poisson, row.rho));

        for (const BvMesherDomain::node& n : domain.nodes)
        {
            const double xyz[3] = {n.x, n.y, 0.0};
            auto modelNode = boost::make_shared<BvNode>(n.id, xyz, self);
            modelNode->stage = n.stage;
            addNode(modelNode);
        }
        // A node reference is a position in the node list, looked up as a node id.
        auto nodeRef = [this](std::int64_t ref)
        {
            // A reference above int range would be cut by the cast, so it is refused; an in-range
            // reference without a node makes node() throw std::out_of_range.
            if (ref < 0 || ref > std::numeric_limits<int>::max())
                throw std::out_of_range("BvMesh::build: node reference " + std::to_string(ref) +
                                        " out of range");
            return node(static_cast<int>(ref));
        };

        // Triangles take ids from 0 and beams continue the same counter, so element ids cannot
        // collide.
        int elementId = 0;
        for (const BvMesherDomain::triangle_quadratic_element& t : domain.triangleQuadraticElements)
        {
            Material prototype;
            // A top-layer index past the last row falls back to the last row; soil triangles take
            // the row for their stage, so a later soil layer uses a later row.
            if (t.flags & BvElement::ConcreteRegion)
                prototype = concrete;
            else if (t.flags & BvElement::TopLayerRegion)
                prototype = top[std::min(static_cast<size_t>(t.topLayer), top.size() - 1)];
            else
                prototype = soil[rowForStage(t.stage, soil.size())];
            // Node order: three corners, then the midpoints of edges 0-1, 1-2 and 2-0.
            const std::vector<boost::shared_ptr<BvNode>> nodes = {nodeRef(t.node0), nodeRef(t.node1),
                                                                  nodeRef(t.node2), nodeRef(t.mid01),
                                                                  nodeRef(t.mid12), nodeRef(t.mid20)};
            auto element = boost::make_shared<BvElementTriangle2D6N>(elementId++, nodes, prototype, self);
            element->stage = t.stage;
            element->flags = t.flags;
            element->concreteProductIndex = t.product;
            element->concreteSide = t.side;
            element->topLayerIndex = t.topLayer;
            addElement(element);
        }

        const std::vector<BvProductData>& products = document.products();
        // Beams without a valid product index take the first product's thickness, or the default
        // type when the document lists no products.
        const int fallbackThickness = products.empty() ? defaultThicknessType : products.front().thickness;
        int unmatched = 0;
        for (const BvMesherDomain::line_quadratic_element& line : domain.lineQuadraticElements)
        {
            int thickness = fallbackThickness;
            // Negative indices and those past the list both count as unmatched and take the
            // fallback.
            if (line.product >= 0 && static_cast<size_t>(line.product) < products.size())
                thickness = products[static_cast<size_t>(line.product)].thickness;
            else
                ++unmatched;
            const std::vector<boost::shared_ptr<BvNode>> nodes = {nodeRef(line.node0), nodeRef(line.node1),
                                                                  nodeRef(line.mid)};
            auto beam = boost::make_shared<BvElementBeam2D3N>(elementId++, nodes, thickness, self);
            beam->stage = line.stage;
            beam->flags = line.flags;
            beam->productIndex = line.product;
            addElement(beam);
        }
        if (unmatched > 0)
        {
            std::ostringstream text;
            text << "[BvMesh::build] WARNING: " << unmatched
                 << " beam element(s) had no/invalid product_index; thickness fell back to product 0 ("
                 << (products.empty() ? "K200_2_5 default" : "first product") << ").";
            // The line is assembled first so that it reaches std::cout in a single write.
            std::cout << text.str() + '\n';
        }

        const Material tied = boost::make_shared<BvMaterialCohesiveElastic2D>();
        const bool tieContact = document.analysisSettings().tieContact;
        int constraintId = 0;
        for (const BvMesherDomain::cohesive_quadratic_element& c : domain.cohesiveQuadraticElements)
        {
            // Untied interfaces take the contact row for their stage, by the same mapping as soil
            // triangles.
            const Material prototype =
                isTiedInterface(c.flags, tieContact) ? tied : contact[rowForStage(c.stage, contact.size())];
            // Face a (two ends, then midpoint) comes first, then face b in the same order.
            const std::vector<boost::shared_ptr<BvNode>> nodes = {
                nodeRef(c.a0), nodeRef(c.a1), nodeRef(c.aMid), nodeRef(c.b0), nodeRef(c.b1), nodeRef(c.bMid)};
            auto joint =
                boost::make_shared<BvConstraintInterface2D6N>(constraintId++, nodes, prototype, self);
            joint->stage = c.stage;
            joint->flags = c.flags;
            addConstraint(joint);
        }

        for (const BvMesherDomain::node& n : domain.nodes)
        {
            // Only nodes with at least one fixed dof get a support; support ids continue after the
            // interface ids on the shared constraint counter.
            if (!n.fixX && !n.fixY && !n.fixRotation)
                continue;
            // Unlike the element references, the support looks its node up by id.
            auto support = boost::make_shared<BvConstraintFix>(constraintId++, node(n.id), self);
            support->fixX = n.fixX;
            support->fixY = n.fixY;
            support->fixRz = n.fixRotation;
            support->tag = n.constraintTag;
            support->stage = n.stage;
            addConstraint(support);
        }

        std::vector<BvTopFreeEdge> edges;
        // A skyline of fewer than two points has no segment, so edges stay empty and any surface
        // loads below are skipped with a warning.
        if (skyline.size() >= 2)
            collectTopFreeEdges(domain, document, skyline, edges);

        // Passed by reference, so each adder continues the numbering where the previous one
        // stopped.
        int loadId = 0;
        if (document.selfWeight())
            addSelfWeightLoads(loadId, document);
        if (document.distributedProfilePointCount() > 0)
        {
            if (!edges.empty())
                addDistributedLoad(loadId, domain, document, skyline, edges);
            else
                std::cout << "[BvMesh::build] WARNING: distributed load: no top-free edge found, load NOT "
                             "applied.\n";
        }
        if (document.lineLoadPointCount() > 0)
        {
            if (!edges.empty())
                addLineLoads(loadId, domain, document, skyline, edges);
            else
                std::cout
                    << "[BvMesh::build] WARNING: line loads: no top-free edge found, load NOT applied.\n";
        }
    }
    catch (...)
    {
        // Nothing half-built may be solved or drawn.
        clearObjects();
        // The rethrow keeps the original exception; the analysis state stays as reset before the
        // try.
        throw;
    }
}
