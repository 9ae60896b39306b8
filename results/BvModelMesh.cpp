/*
 * Builds the coloured result mesh of the selected history step, along with its texture and
 * colour-bar legend. build fills per-node tables (deformation, values, validity, visibility,
 * texture coordinates) and takes the value range over the shown nodes. It then sizes every shown
 * element and constraint with graphicsSize, preallocates one shape and lets each one write into it
 * through appendGraphics. The texture is shared by the shape's material and the colour bar, so
 * rebuildGraphics must follow a build to upload the new image. Graphics calls first make the base
 * context current.
 */
#include "BvModelMesh.h"

#include "BvApplicationManager.h"
#include "BvCacheCulvertVerification.h"
#include "BvColorBar.h"
#include "BvColorBarLegend.h"
#include "BvColorBarTickValueConverterPF.h"
#include "BvColorMaps.h"
#include "BvDocumentData.h"
#include "BvGraphicsContext.h"
#include "BvMesh.h"
#include "BvResultKind.h"
#include "BvScenePalette.h"
#include "HxManager.h"
#include "HxMaterial.h"
#include "HxMaterialVisibilityOptions.h"
#include "HxShape.h"
#include "HxShapeEdge.h"
#include "HxShapeFace.h"
#include "HxShapePoints.h"
#include "HxTexture.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <iostream>
#include <limits>

namespace
{
// Flag bits of the elements and interfaces that the display switches act on.
const int steelFlag = 8;
const int concreteFlag = 4;
const int topLayerFlag = 0x80;
const int soilFlag = 2;
const int interfaceFlags = 0x170;

// The per-node state of one build, indexed by node id 0 .. n-1.
struct NodeTables
{
    // Deformation holds x, y, z per node, and its z is never set here. Nodes that never get a
    // shown value keep texture coordinates (0.5, -0.5); shown nodes with a value get v = 0.
    explicit NodeTables(std::size_t n)
        : deformation(3 * n, 0.0), values(n, 0.0), valid(n, false), visible(n, false), texCoords(2 * n)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            texCoords[2 * i] = 0.5;
            texCoords[2 * i + 1] = -0.5;
        }
    }
    std::vector<double> deformation;
    std::vector<double> values;
    std::vector<bool> valid;
    std::vector<bool> visible;
    std::vector<double> texCoords;
};

// The node's id when it lies in 0 .. n-1, else -1: such a node has no place in the tables.
long indexOf(const BvNode* node, std::size_t n)
{
    // Rejects null nodes and ids outside the tables, which also keeps the vector indexing in
    // range.
    if (!node || node->id < 0 || static_cast<std::size_t>(node->id) >= n)
        return -1;
    return node->id;
}

bool isElementShown(const BvElement& element, int stage, const BvDocumentData& data)
{
    // An element whose stage is later than the record's stage is not built yet at this step.
    if (element.stage > stage)
        return false;
    const int flags = element.flags;
    // Flags are tested in this order, so an element carrying both the steel and soil bits follows
    // the culvert switch.
    if (flags & steelFlag)
        return data.showCulverts();
    if (flags & concreteFlag)
        return data.showConcreteCorners();
    if (flags & topLayerFlag)
        return data.showTopLayers();
    if (flags & soilFlag)
        return data.showSoil();
    return true;
}

bool isConstraintShown(const BvConstraint& constraint, int stage, const BvDocumentData& data)
{
    if (constraint.stage > stage)
        return false;
    // Constraints without interface bits are always shown once active.
    return !(constraint.flags & interfaceFlags) || data.showInterfaces();
}

// Sets the value of node index i when it is a finite number (anything else would poison the range).
void setValue(NodeTables& t, long i, double value)
{
    if (!std::isfinite(value))
        return;
    t.values[i] = value;
    t.valid[i] = true;
}

void fillDisplacementValues(const BvMesh& mesh, const std::vector<double>& u, int component, NodeTables& t)
{
    const std::size_t n = t.values.size();
    // U holds six numbers per node, of which the first two are x and y. A vector of any other
    // length leaves every value unset.
    if (u.size() != 6 * n)
        return;
    for (const auto& [id, node] : mesh.nodes)
    {
        const long i = indexOf(node.get(), n);
        if (i < 0)
            continue;
        const double ux = u[6 * i];
        const double uy = u[6 * i + 1];
        // Component 0 is ux, 1 is uy and 3 is the magnitude (ux 3 and uy 4 give 5); any other
        // component stores 0.
        setValue(t, i, component == 0 ? ux : component == 1 ? uy : component == 3 ? std::hypot(ux, uy) : 0.0);
    }
}

void fillBlockValues(const std::vector<double>& block, const std::vector<bool>& has, int width, int component,
                     NodeTables& t)
{
    const std::size_t n = t.values.size();
    // A block holds width numbers per node in node order, and has marks the nodes that carry them;
    // a size mismatch sets nothing.
    if (component < 0 || component >= width || has.size() != n || block.size() != n * width)
        return;
    for (std::size_t i = 0; i < n; ++i)
        if (has[i])
            setValue(t, static_cast<long>(i), block[i * width + component]);
}

void fillUsageValues(const BvMesh& mesh, const BvHistoryRecord& record, const BvDocumentData& data,
                     const BvModelMesh::UsageFactorSource& source, int component, NodeTables& t)
{
    const std::size_t n = t.values.size();
    if (component < 0 || component >= BvVerificationCheck::Count || !source)
        return;
    std::vector<BvCulvertVerification::UsageFactors> usage;
    std::vector<bool> valid;
    std::vector<std::uint8_t> computed;
    // The source must succeed and return exactly one entry per node in each vector, otherwise no
    // node gets a value.
    if (!source(mesh, record, data, usage, valid, computed) || usage.size() != n || valid.size() != n ||
        computed.size() != n)
        return;
    // A check that could not be computed at a node shows no value there, never a green 0.
    for (std::size_t i = 0; i < n; ++i)
        if (valid[i] && (computed[i] & BvVerificationCheck::bit(component)))
            setValue(t, static_cast<long>(i), usage[i][component]);
}

void fillValues(const BvMesh& mesh, const BvHistoryRecord& r, const BvDocumentData& data,
                const BvModelMesh::UsageFactorSource& usage, NodeTables& t)
{
    const int component = data.resultComponent();
    switch (data.resultKind())
    {
    case BvResultDisplacement:
        fillDisplacementValues(mesh, r.U, component, t);
        break;
    case BvResultRelativeDisplacement:
        fillDisplacementValues(mesh, r.U_rel, component, t);
        break;
    case BvResultBeamForces:
        fillBlockValues(r.beamForces, r.hasBeamForces, 3, component, t);
        // Flipping negates unset entries too, but those are 0 and never read as valid.
        if (component == 1 && data.flipBending())
            for (double& v : t.values)
                v = -v;
        break;
    case BvResultBeamStress:
        fillBlockValues(r.beamStress, r.hasBeamStress, 3, component, t);
        break;
    case BvResultStress:
        fillBlockValues(r.stress, r.hasStress, 14, component, t);
        break;
    case BvResultInterfaceTraction:
        fillBlockValues(r.interfaceTractions, r.hasInterfaceTractions, 2, component, t);
        break;
    case BvResultUsageFactor:
        fillUsageValues(mesh, r, data, usage, component, t);
        break;
    case BvResultPlasticStatus:
        fillBlockValues(r.plasticStatus, r.hasPlasticStatus, 2, component, t);
        break;
    default:
        break;
    }
}

QString itemText(const BvResultItemList& items, int position)
{
    // An out-of-range position shows "?" rather than indexing past the list.
    if (position < 0 || static_cast<std::size_t>(position) >= items.size())
        return "?";
    return items[position].second;
}

bool fitsIndex(const BvGraphicsCounts& c)
{
    // Every count must fit int32 because shape indices are stored as int32.
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    for (std::int64_t v : {c.edgeVertices, c.edgeIndices, c.meshEdgeVertices, c.meshEdgeIndices,
                           c.faceVertices, c.faceTriangles})
        if (v < 0 || v > limit)
            return false;
    return true;
}

boost::shared_ptr<HxShapeEdge> segmentsEdge(std::int64_t vertices, std::int64_t indices, const HxVertex& fill)
{
    auto edge = boost::make_shared<HxShapeEdge>();
    edge->edgeType() = HxShapeEdge::Segments;
    // Preallocated to full size, so appendGraphics can write in place at its offsets.
    edge->vertices().assign(static_cast<std::size_t>(vertices), fill);
    edge->indices().assign(static_cast<std::size_t>(indices), 0);
    return edge;
}

boost::shared_ptr<HxMaterial> resultMaterial(const boost::shared_ptr<HxTexture>& texture)
{
    // A new material copied from the palette's result material, so these settings do not change
    // the palette.
    auto material = boost::make_shared<HxMaterial>(*BvScenePalette::instance().resultMeshMaterial);
    material->setTexture(texture);
    material->setTextureMode(2);
    material->setTextureOnlyOnFaces(false);
    material->setDiffuse(HxColor3(1, 1, 1));
    material->setEdgeColor(HxColor3(1, 1, 1));
    material->setMeshEdgeColorReduction(0.6f);
    material->setLineWidth(4.0f);
    material->setTransparencyOnlyOnFaces(false);
    material->setVisibilityOptionsOverride(
        boost::make_shared<HxMaterialVisibilityOptions>(true, true, true, false));
    return material;
}
} // namespace

// The texture and colour bar are created once and reused by every build.
BvModelMesh::BvModelMesh()
    : m_texture(boost::make_shared<HxTexture>()), m_colorBar(boost::make_shared<BvColorBar>())
{
}

BvModelMesh::~BvModelMesh()
{
    clearGraphics();
}

BvModelMesh::UsageFactorSource BvModelMesh::productBuildCacheUsageFactors()
{
    // The build cache is looked up on each call; without one the source fails and no usage value
    // is set.
    return [](const BvMesh& mesh, const BvHistoryRecord& record, const BvDocumentData& data,
              std::vector<BvCulvertVerification::UsageFactors>& usage, std::vector<bool>& valid,
              std::vector<std::uint8_t>& computed)
    {
        const boost::shared_ptr<BvProductBuildCache> cache =
            BvApplicationManager::instance().productBuildCache();
        if (!cache)
            return false;
        BvCacheCulvertVerification::evaluate(mesh, record, data, *cache, usage, valid, &computed);
        return true;
    };
}

void BvModelMesh::build(const boost::shared_ptr<BvMesh>& mesh, const BvDocumentData& data)
{
    build(mesh, data, productBuildCacheUsageFactors());
}

void BvModelMesh::build(const boost::shared_ptr<BvMesh>& mesh, const BvDocumentData& data,
                        const UsageFactorSource& usageFactors)
{
    // Cleared first, so any early return leaves no shape. The colour bar, bounding box and diagram
    // factor keep the previous build's values.
    m_shapes.clear();
    const int step = data.selectedStep();
    if (!mesh || mesh->history.empty() || step < 0 || static_cast<std::size_t>(step) >= mesh->history.size())
        return;
    const BvHistoryRecord& record = mesh->history[step];
    const int stage = record.stage;
    const std::size_t n = mesh->nodes.size();
    const int kind = data.resultKind();
    const int component = data.resultComponent();
    NodeTables t(n);

    // Deformed shape; a record made for another node set moves nothing.
    const std::vector<double>& u = data.defoSource() == 1 ? record.U_rel : record.U;
    if (u.size() == 6 * n)
        for (const auto& [id, node] : mesh->nodes)
        {
            const long i = indexOf(node.get(), n);
            if (i < 0)
                continue;
            t.deformation[3 * i] = u[6 * i] * data.deformScale();
            t.deformation[3 * i + 1] = u[6 * i + 1] * data.deformScale();
        }

    fillValues(*mesh, record, data, usageFactors, t);
    // The display factor touches only valid values, leaving unset ones at 0.
    const double factor = resultDisplayFactor(kind, component);
    if (factor != 1.0)
        for (std::size_t i = 0; i < n; ++i)
            if (t.valid[i])
                t.values[i] *= factor;

    // Only elements mark nodes visible; constraints never do.
    for (const auto& [id, element] : mesh->elements)
        if (element && isElementShown(*element, stage, data))
            for (const auto& node : element->nodes)
            {
                const long i = indexOf(node.get(), n);
                if (i >= 0)
                    t.visible[i] = true;
            }

    // Range over the active, shown nodes with a value.
    auto isShownWithValue = [&](const BvNode* node)
    {
        const long i = indexOf(node, n);
        return i >= 0 && node->stage <= stage && t.valid[i] && t.visible[i];
    };
    bool first = true;
    double min = 0.0;
    double max = 0.0;
    for (const auto& [id, node] : mesh->nodes)
        if (isShownWithValue(node.get()))
        {
            const double v = t.values[node->id];
            min = first ? v : std::min(min, v);
            max = first ? v : std::max(max, v);
            first = false;
        }
    // The plastic range is fixed at 0..2, so status s maps to u = s / 2: status 1 gives 0.5, the
    // middle texel.
    const bool plasticMode = kind == BvResultPlasticStatus && component == 0;
    if (plasticMode)
    {
        min = 0.0;
        max = 2.0;
    }
    else if (kind == BvResultUsageFactor)
    {
        min = 0.0;
        if (!(max > 0.0))
            max = 1.0;
    }

    for (const auto& [id, node] : mesh->nodes)
        if (isShownWithValue(node.get()))
        {
            // With min 2 and max 6, a value of 5 gives u = 0.75. A range of almost no width puts
            // every node mid-map.
            t.texCoords[2 * node->id] = max - min > 1e-14 ? (t.values[node->id] - min) / (max - min) : 0.5;
            t.texCoords[2 * node->id + 1] = 0.0;
        }

    // Diagrams: the largest ordinate is 5 % of the diagonal of the active model at scale 1.
    double diagramFactor = 0.0;
    if (kind == BvResultBeamForces || kind == BvResultBeamStress || kind == BvResultInterfaceTraction ||
        kind == BvResultUsageFactor)
    {
        double largest = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            if (t.valid[i] && t.visible[i])
                largest = std::max(largest, std::abs(t.values[i]));
        // The box is taken over undeformed active nodes. A diagonal of 40 with largest value 200
        // and diagram scale 1 gives factor 0.01, so 200 is drawn 2 m long.
        if (largest > 1e-30)
        {
            HxBndBox box;
            for (const auto& [id, node] : mesh->nodes)
                if (node && node->stage <= stage)
                    box.add(node->x, node->y, node->z);
            diagramFactor = box.diagonal() * 0.05 / largest * data.diagramScale();
        }
    }

    // The context points into t, which lives until build returns, so elements must use it only
    // during the two passes below.
    BvGraphicsContext context;
    context.deformation = &t.deformation;
    context.texCoords = &t.texCoords;
    context.resultKind = kind;
    context.component = component;
    context.values = &t.values;
    context.diagramFactor = diagramFactor;
    context.classPerFace = plasticMode;

    // The same list drives both sizing and drawing, so the preallocated sizes match what is
    // written.
    std::vector<const BvElement*> drawn;
    for (const auto& [id, element] : mesh->elements)
        if (element && isElementShown(*element, stage, data))
            drawn.push_back(element.get());
    for (const auto& [id, constraint] : mesh->constraints)
        if (constraint && isConstraintShown(*constraint, stage, data))
            drawn.push_back(constraint.get());
    BvGraphicsCounts counts;
    for (const BvElement* element : drawn)
        counts += element->graphicsSize(context);
    // An oversized mesh leaves no shape; the message goes to standard error.
    if (!fitsIndex(counts))
    {
        std::cerr << "BvModelMesh: the result mesh is too large to draw\n";
        return;
    }

    const HxVertex blank(0, 0, 0, 0, 0, 1, 0, 0);
    auto shape = boost::make_shared<HxShape>();
    auto face = boost::make_shared<HxShapeFace>();
    face->vertices().assign(static_cast<std::size_t>(counts.faceVertices), blank);
    face->triangles().assign(static_cast<std::size_t>(counts.faceTriangles), HxTriangle(0, 0, 0));
    shape->faces().push_back(face);
    shape->edges().push_back(segmentsEdge(counts.edgeVertices, counts.edgeIndices, blank));
    shape->meshEdges().push_back(segmentsEdge(counts.meshEdgeVertices, counts.meshEdgeIndices, blank));

    // Writing starts at zero offsets in every preallocated array.
    context.offsets = BvGraphicsCounts();
    for (const BvElement* element : drawn)
        element->appendGraphics(*shape, context);

    HxShapePoints& points = *shape->vertices();
    std::size_t shown = 0;
    // Counted first so the point arrays are reserved once; the same test filters the loop below.
    for (const auto& [id, node] : mesh->nodes)
        shown += indexOf(node.get(), n) >= 0 && node->stage <= stage && t.visible[node->id];
    points.vertices().reserve(shown);
    points.indices().reserve(shown);
    for (const auto& [id, node] : mesh->nodes)
    {
        const long i = indexOf(node.get(), n);
        if (i < 0 || node->stage > stage || !t.visible[i])
            continue;
        // Each shown node becomes one point carrying its deformed position and its texture
        // coordinates.
        points.indices().push_back(static_cast<std::int32_t>(points.vertices().size()));
        points.vertices().emplace_back(node->x + t.deformation[3 * i], node->y + t.deformation[3 * i + 1],
                                       node->z + t.deformation[3 * i + 2], 0.0, 0.0, 1.0, t.texCoords[2 * i],
                                       t.texCoords[2 * i + 1]);
    }
    points.commitChanges();

    BvColorBarLegend legend;
    legend.min = min;
    legend.max = max;
    legend.name = itemText(resultKindNames(), kind);
    const std::vector<QString>& descriptions = resultKindDescriptions();
    // Unknown kinds get "?" as their description, as they do for the name.
    legend.description =
        kind >= 0 && static_cast<std::size_t>(kind) < descriptions.size() ? descriptions[kind] : QString("?");
    legend.componentLabel = "?";
    // The label stays "?" when the kind lists no label for the selected component.
    for (const auto& [id, label] : resultComponentLabels(kind))
        if (id == component)
        {
            legend.componentLabel = label;
            break;
        }
    m_colorBar->setLegend(legend);

    // Smoothing is off in plastic mode so each point takes one texel's colour, never a blend.
    m_texture->setSmooth(!plasticMode);
    m_texture->setImage(plasticMode                   ? makePlasticStatusImage()
                        : kind == BvResultUsageFactor ? makeUsageFactorColorMapImage(max)
                                                      : makeResultColorMapImage(32));
    if (plasticMode)
    {
        // Two intervals give three ticks, one per status.
        m_colorBar->intervalCount() = 2;
        m_colorBar->setTickValueConverter(boost::make_shared<BvColorBarTickValueConverterPF>());
    }
    else
    {
        m_colorBar->intervalCount() = 8;
        m_colorBar->setTickValueConverter(boost::make_shared<BvColorBarTickValueConverter>());
    }
    m_colorBar->texture() = m_texture;

    shape->material() = resultMaterial(m_texture);
    shape->commitChanges();
    m_shapes.push_back(shape);
    // The bounding box is rebuilt from the committed shapes only.
    m_diagramFactor = diagramFactor;
    m_boundingBox.setEmpty();
    for (const auto& s : m_shapes)
        m_boundingBox.add(s->boundingBox());
}

void BvModelMesh::rebuildGraphics()
{
    // The context is made current before the texture's graphics are released or rebuilt.
    HxManager::instance().makeBaseContextCurrent();
    if (m_texture->hasGraphics())
        m_texture->clearGraphics();
    m_colorBar->clearGraphics();
    // Without shapes, the texture and colour bar are left with no graphics.
    if (m_shapes.empty())
        return;
    m_texture->buildGraphics();
    m_colorBar->buildGraphics();
}

void BvModelMesh::clearGraphics()
{
    // The context is made current only when there is texture graphics to release.
    if (m_texture->hasGraphics())
    {
        HxManager::instance().makeBaseContextCurrent();
        m_texture->clearGraphics();
    }
    m_colorBar->clearGraphics();
}
