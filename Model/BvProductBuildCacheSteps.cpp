// The steps of a rebuild that turn the built products into one model, the loads update and the
// scene's views of the result; the rebuild and its scheduling are in BvProductBuildCache.cpp.
#include "BvProductBuildCache.h"

#include "BvDocumentData.h"
#include "BvLoadPlacement.h"
#include "BvMeshShapeMaker.h"
#include "BvMesherDomain.h"
#include "BvMesherDomainMerger.h"
#include "BvProductBuilder.h"
#include "BvProfileBase.h"
#include "BvProfiles.h"
#include "BvSkylineBuilder.h"
#include "BvStageAssigner.h"
#include "BvSurfaceShapeMaker.h"
#include "BvTopLayerBuilder.h"
#include "BvTrafficLoadScheme.h"
#include "BvUserWarning.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace
{

// Sets the document's loads-updating flag for its lifetime and restores the earlier value on every
// way out.
class LoadsUpdatingScope
{
public:
    explicit LoadsUpdatingScope(BvDocumentData& document)
        : m_document(document), m_saved(document.updatingLoads())
    {
        m_document.setUpdatingLoads(true);
    }
    ~LoadsUpdatingScope() { m_document.setUpdatingLoads(m_saved); }
    LoadsUpdatingScope(const LoadsUpdatingScope&) = delete;
    LoadsUpdatingScope& operator=(const LoadsUpdatingScope&) = delete;

private:
    BvDocumentData& m_document;
    bool m_saved;
};

// Four plate lengths of the builder's corrugation profile; 0 when it has none.
double depthOf(const BvProductBuilder& b)
{
    try
    {
        const boost::shared_ptr<BvProfileBase> profile = BvProfiles::instance().getProfile(b.profileType());
        return profile ? 4.0 * profile->plateLength() : 0.0;
    }
    catch (const std::exception&)
    {
        return 0.0;
    }
}

} // namespace

std::vector<double> BvProductBuildCache::topLayerThicknesses() const
{
    std::vector<double> heights;
    if (m_document)
        for (const BvTopLayer& layer : m_document->topLayers())
            heights.push_back(layer.height);
    return heights;
}

void BvProductBuildCache::buildMesherDomain()
{
    m_mergedDomain.reset();
    std::vector<BvMesherDomainMerger::Part> parts;
    for (std::size_t k = 0; k < m_builders.size(); ++k)
    {
        const boost::shared_ptr<BvProductBuilder>& b = m_builders[k];
        if (!b)
            continue;
        BvMesherDomainMerger::Part part;
        part.domain = b->mesherDomain();
        if (!part.domain)
            continue;
        b->offset(part.offsetX, part.offsetY);
        part.product = static_cast<int>(k);
        parts.push_back(part);
    }
    try
    {
        m_mergedDomain = BvMesherDomainMerger::merge(parts);
    }
    catch (const BvMesherDomainMerger::SideMismatch& mismatch)
    {
        // No model rather than one whose soil is cut by a wall: both products show why.
        std::cerr << mismatch.what();
        const QString text = QString::fromUtf8(mismatch.what());
        postBuildError(static_cast<std::size_t>(mismatch.leftProduct()), text);
        postBuildError(static_cast<std::size_t>(mismatch.rightProduct()), text);
    }
}

void BvProductBuildCache::buildSkyline()
{
    std::vector<BvSkylineBuilder::Product> products;
    for (std::size_t i = 0; i < m_builders.size(); ++i)
    {
        const boost::shared_ptr<BvProductBuilder>& b = m_builders[i];
        if (!b)
            continue;
        BvSkylineBuilder::Product p;
        double bottom, stL, stR;
        b->offset(p.offsetX, p.offsetY);
        b->extents(p.soilLeft, p.soilRight, bottom, p.top, stL, stR);
        p.hasAnchors = b->slopeAnchorPoints(p.x1, p.y1, p.x2, p.y2);
        if (m_document && i < m_document->products().size())
        {
            p.slopeLeft = m_document->productData(i).soil_slope_left;
            p.slopeRight = m_document->productData(i).soil_slope_right;
        }
        products.push_back(p);
    }
    m_skylinePoints = BvSkylineBuilder::build(products);
    m_skyline.clear();
    for (const BvSkylinePoint& p : m_skylinePoints)
        m_skyline.emplace_back(p.x, p.surfaceY);
}

void BvProductBuildCache::buildTopLayers()
{
    m_topLayersRefused = false;
    if (!m_mergedDomain || !m_document)
        return;
    std::vector<std::pair<double, double>> laid;
    m_topLayersRefused =
        !BvTopLayerBuilder::build(*m_mergedDomain, m_skyline, topLayerThicknesses(),
                                  m_document->meshSizeFine(), m_document->meshSizeSoil(), &laid);
    const bool layered = !m_document->topLayers().empty() && m_skyline.size() >= 2;
    // A built product whose surface the layers leave partly bare is invalid: its pavement and the
    // loads on that stretch are missing. The others are valid again.
    for (std::size_t k = 0; k < m_builders.size(); ++k)
    {
        const boost::shared_ptr<BvProductBuilder>& b = m_builders[k];
        if (!b)
            continue;
        double ox, oy, sL, sR, bottom, top, stL, stR;
        b->offset(ox, oy);
        b->extents(sL, sR, bottom, top, stL, stR);
        double gapFrom = 0.0, gapTo = 0.0;
        if (!layered || !BvTopLayerBuilder::firstUncovered(laid, sL + ox, sR + ox, gapFrom, gapTo))
        {
            postBuildError(k, QString());
            continue;
        }
        std::ostringstream text;
        text << "Product " << k + 1 << ": the top layers do not cover its surface between x = " << gapFrom
             << " m and x = " << gapTo << " m";
        std::cerr << text.str();
        postBuildError(k, QString::fromStdString(text.str()));
    }
}

void BvProductBuildCache::assignStages()
{
    if (m_mergedDomain && m_document)
        BvStageAssigner::assign(*m_mergedDomain, m_skylinePoints, m_document->numLayers());
}

void BvProductBuildCache::updateLoads()
{
    if (!m_document || m_document->loading())
        return;
    BvDocumentData& document = *m_document;
    LoadsUpdatingScope scope(document);
    document.regenerateTrafficLoads();
    if (m_skyline.size() < 2)
        return;
    const double w = m_skyline.back().first - m_skyline.front().first;
    if (!(w > 0.0))
        return;
    // Points are written back only where they move; the loads stay as they are. The loads of a
    // generated scheme run on beyond the model by design and are made anew on every update: their
    // positions are only clamped into [0, w], silently, and the model build says which share of a
    // wheel at the edge is applied. Moving such a wheel wholly onto the surface would load the model
    // with axles that stand beyond it. The user's own loads are kept whole on the surface and told.
    const bool generated = BvTrafficLoadScheme::isGenerated(document.trafficScheme());
    if (document.distributedProfilePointCount() >= 2)
    {
        const bool told = !generated;
        for (std::size_t i = 0; i < document.distributedProfilePointCount(); ++i)
        {
            BvDistributedProfilePoint point = document.distributedProfilePoint(i);
            const double x = BvLoadPlacement::profilePoint(point.x, w);
            if (x == point.x)
                continue;
            if (told)
                BvUserWarning::write("Loads", BvLoadPlacement::profilePointMoved(i + 1, point.x, x, w));
            point.x = x;
            document.setDistributedProfilePoint(i, point);
        }
    }
    for (std::size_t i = 0; i < document.lineLoadPointCount(); ++i)
    {
        BvLineLoadPoint wheel = document.lineLoadPoint(i);
        const double x = generated ? BvLoadPlacement::profilePoint(wheel.x, w)
                                   : BvLoadPlacement::wheelCentre(wheel.x, wheel.width, w);
        if (x == wheel.x)
            continue;
        if (!generated)
            BvUserWarning::write("Loads", BvLoadPlacement::wheelMoved(i + 1, wheel.x, wheel.width, x, w));
        wheel.x = x;
        document.setLineLoadPoint(i, wheel);
    }
}

void BvProductBuildCache::updateMeshShapes()
{
    m_meshShapes.clear();
    if (m_mergedDomain)
        m_meshShapes = BvMeshShapeMaker::make(*m_mergedDomain);
}

void BvProductBuildCache::updateSurfaceShapes()
{
    m_surfaceShapes.clear();
    if (m_topLayersRefused || m_skyline.size() < 2)
        return;
    m_surfaceShapes = BvSurfaceShapeMaker::make(productSurfaceStrips(), topLayerThicknesses());
}

std::vector<boost::shared_ptr<HxShape>> BvProductBuildCache::productShapes() const
{
    std::vector<boost::shared_ptr<HxShape>> shapes;
    for (const boost::shared_ptr<BvProductBuilder>& b : m_builders)
    {
        if (!b)
            continue;
        const BvProductBuilderVRepContainer own = b->visualShapes();
        shapes.insert(shapes.end(), own.begin(), own.end());
    }
    shapes.insert(shapes.end(), m_surfaceShapes.begin(), m_surfaceShapes.end());
    return shapes;
}

std::vector<BvSurfaceStrip> BvProductBuildCache::productSurfaceStrips() const
{
    std::vector<BvSurfaceStrip> strips;
    if (m_skyline.size() < 2)
        return strips;
    for (const boost::shared_ptr<BvProductBuilder>& b : m_builders)
    {
        if (!b)
            continue;
        const double depth = depthOf(*b);
        if (!(depth > 0.0))
            continue;
        double ox, oy, sL, sR, bottom, top, stL, stR;
        b->offset(ox, oy);
        b->extents(sL, sR, bottom, top, stL, stR);
        const double x0 = sL + ox;
        const double x1 = sR + ox;
        if (x0 < x1)
            strips.push_back(BvSurfaceShapeMaker::cutStrip(m_skyline, x0, x1, -depth));
    }
    return strips;
}

void BvProductBuildCache::depthRange(double& zFront, double& zBack) const
{
    double deepest = 0.0;
    for (const boost::shared_ptr<BvProductBuilder>& b : m_builders)
        if (b)
            deepest = std::max(deepest, depthOf(*b));
    zFront = 0.0;
    zBack = deepest > 0.0 ? -deepest : 0.0;
}
