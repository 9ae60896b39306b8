#pragma once

#include "BvCulvertVerification.h"
#include "HxBndBox.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <functional>
#include <vector>

class BvColorBar;
class BvDocumentData;
class BvMesh;
class HxShape;
class HxTexture;
struct BvHistoryRecord;

// The coloured result picture of one analysis step: the deformed mesh with the selected result
// mapped through a colour-map texture, the beam and interface diagrams, and the matching legend.
// One per document; build() makes plain data, rebuildGraphics() the GPU resources. GUI thread only.
class BvModelMesh
{
public:
    // Usage factors of every node of one step (kind 6): on success usage, valid and computed (the
    // mask of computed checks, BvVerificationCheck::bit) hold one entry per node. False when they
    // cannot be had (no product build cache): then no node has a usage factor.
    using UsageFactorSource =
        std::function<bool(const BvMesh& mesh, const BvHistoryRecord& record, const BvDocumentData& data,
                           std::vector<BvCulvertVerification::UsageFactors>& usage, std::vector<bool>& valid,
                           std::vector<std::uint8_t>& computed)>;

    BvModelMesh();
    ~BvModelMesh();
    BvModelMesh(const BvModelMesh&) = delete;
    BvModelMesh& operator=(const BvModelMesh&) = delete;

    // Rebuilds the shape list, the texture image and the legend contents from the record of the
    // document's selected step. With no mesh, no record or a step outside the history the list is
    // left empty and texture, legend and box keep their contents. Usage factors come from the
    // application manager's product build cache.
    void build(const boost::shared_ptr<BvMesh>& mesh, const BvDocumentData& data);
    // The same with the usage factors taken from the given source.
    void build(const boost::shared_ptr<BvMesh>& mesh, const BvDocumentData& data,
               const UsageFactorSource& usageFactors);
    // Releases the texture's and the legend's graphics and, when there are shapes, builds them anew.
    void rebuildGraphics();
    void clearGraphics();

    const std::vector<boost::shared_ptr<HxShape>>& shapes() const { return m_shapes; }
    const boost::shared_ptr<BvColorBar>& colorBar() const { return m_colorBar; }
    const boost::shared_ptr<HxTexture>& texture() const { return m_texture; }
    const HxBndBox& boundingBox() const { return m_boundingBox; }
    // Length per unit value of the diagrams of the last build that made shapes; 0: no diagrams.
    double diagramFactor() const { return m_diagramFactor; }

    // The usage factors of the application manager's product build cache.
    static UsageFactorSource productBuildCacheUsageFactors();

private:
    std::vector<boost::shared_ptr<HxShape>> m_shapes;
    boost::shared_ptr<HxTexture> m_texture;
    boost::shared_ptr<BvColorBar> m_colorBar;
    HxBndBox m_boundingBox;
    double m_diagramFactor = 0.0;
};
