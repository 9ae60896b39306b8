#pragma once

#include "BvProductData.h"
#include "BvProductPlacementSource.h"
#include "BvProductType.h"
#include "BvSkylinePoint.h"
#include "BvSurfaceStrip.h"

#include <QObject>
#include <QPointer>
#include <boost/shared_ptr.hpp>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class BvDocumentData;
class BvProductBuilder;
class HxShape;
struct BvMesherDomain;

// The built products of a document laid side by side: one builder per product row, the merged
// meshed domain of the battery with its top layers and activation stages, the soil skyline and the
// display shapes of mesh and surface. Document changes made within one pass of the event loop lead
// to one rebuild of the rows they touch, announced by buildCompleted. GUI thread only.
class BvProductBuildCache : public QObject, public BvProductPlacementSource
{
    Q_OBJECT

public:
    // Makes a fresh builder for a product type; may throw or give an empty pointer.
    using BuilderCreation = std::function<boost::shared_ptr<BvProductBuilder>(BvProductType::Value type)>;

    // document is lent and may be destroyed first; the cache then does nothing more. Connects to
    // the document's change signals and registers itself as its placement source. Builds nothing.
    explicit BvProductBuildCache(BvDocumentData* document, QObject* parent = nullptr);
    ~BvProductBuildCache() override;

    // BvProductBuilderFactory::instance().createBuilder, the default creation.
    static BuilderCreation factoryCreation();
    // Replaces how builders are made (tests use fakes); an empty function restores the default.
    void setBuilderCreation(BuilderCreation creation);

    // One slot per product row after a rebuild; 0 before the first.
    std::size_t builderCount() const override;
    // A shared copy of slot index; empty out of range or when that product failed to build.
    boost::shared_ptr<BvProductBuilder> builder(std::size_t index) const;
    // The merged domain; empty until a rebuild found a product domain.
    boost::shared_ptr<BvMesherDomain> mesherDomain() const;
    // (x, surface height) from left to right, battery coordinates; fewer than two points: no surface.
    const std::vector<std::pair<double, double>>& skyline() const { return m_skyline; }
    // The skyline with its base line.
    const std::vector<BvSkylinePoint>& skylinePoints() const { return m_skylinePoints; }
    // Every built product's display shapes in slot order, then the top-layer shapes.
    std::vector<boost::shared_ptr<HxShape>> productShapes() const;
    std::vector<boost::shared_ptr<HxShape>> meshShapes() const { return m_meshShapes; }
    // The skyline over each built product whose profile has a plate length, for the scene.
    std::vector<BvSurfaceStrip> productSurfaceStrips() const;
    // The model's depth along z: front 0, back -4 plate lengths of the deepest built profile (0
    // without a built product).
    void depthRange(double& zFront, double& zBack) const;
    // Regenerates the traffic loads and keeps every load position inside [0, skyline width]. Does
    // nothing while the document is loading; the document's loads-updating flag is set meanwhile
    // and restored on every way out.
    void updateLoads();

    // Placement for the traffic conversion.
    bool builderOffsetX(std::size_t i, double& x) const override;
    double firstSkylineX() const override;

signals:
    void buildCompleted();

public slots:
    // Schedules the rebuild of every product row; the application manager also calls it directly.
    void onMeshSizesChanged();

private slots:
    void onProductDataChanged(BvProductData pdata);
    void onProductDataCountChanged(int n);
    // Re-slices the existing domain into the new number of soil layers without rebuilding.
    void onNumLayersChanged(int n);

private:
    std::size_t productCount() const;
    void scheduleRebuild(std::size_t first, std::size_t last);
    void rebuild(std::size_t first, std::size_t last);
    // Makes, parametrises and builds row k at the running offset x; false leaves slot k empty.
    bool buildProduct(std::size_t k, double& x);
    // Shows the failure of product k later as its build-error text.
    void postFailure(std::size_t k, const std::string& text);
    // Writes the builder's corrected row of product k back later and tells the user what was
    // corrected; a correction that changes nothing is shown as the failure text.
    void postCorrection(std::size_t k, const std::string& text, const BvProductData& given,
                        const BvProductData& correction);
    void postBuildError(std::size_t k, const QString& text);

    void buildMesherDomain();
    void buildSkyline();
    void buildTopLayers();
    void assignStages();
    void updateMeshShapes();
    void updateSurfaceShapes();
    std::vector<double> topLayerThicknesses() const;

    QPointer<BvDocumentData> m_document;
    BuilderCreation m_creation;
    std::vector<boost::shared_ptr<BvProductBuilder>> m_builders;
    boost::shared_ptr<BvMesherDomain> m_mergedDomain;
    std::vector<boost::shared_ptr<HxShape>> m_meshShapes;
    std::vector<boost::shared_ptr<HxShape>> m_surfaceShapes;
    std::vector<BvSkylinePoint> m_skylinePoints;
    std::vector<std::pair<double, double>> m_skyline;
    // The top layers were refused (bad thickness, too large a grid): no surface shapes then.
    bool m_topLayersRefused = false;
    bool m_rebuildPending = false;
    std::size_t m_pendingFirst = 0;
    std::size_t m_pendingLast = 0;
};
