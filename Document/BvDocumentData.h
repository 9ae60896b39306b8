#pragma once

#include "BvDocumentContents.h"
#include "BvRoadLoadEquivalent.h"
#include "BvRoadTandem.h"

#include <QObject>
#include <QString>
#include <vector>

class BvProductPlacementSource;

// The whole input model of the open document plus its result-display settings, with one change
// signal per group. Every change goes through a setter, which stores first and then emits; the
// listeners decide what a change means. Lives on the GUI thread; row accessors never fail.
class BvDocumentData : public QObject
{
    Q_OBJECT

public:
    explicit BvDocumentData(QObject* parent = nullptr);

    // Rows and points by index. Past the end: the accessor's message on std::cerr and a shared
    // fallback record with the record's defaults (writing into it changes only the fallback).
    BvProductData& productData(size_t i);
    const BvProductData& productData(size_t i) const;
    BvSoilMaterial& soilMaterial(size_t i);
    const BvSoilMaterial& soilMaterial(size_t i) const;
    BvTopLayer& topLayer(size_t i);
    const BvTopLayer& topLayer(size_t i) const;
    BvDistributedProfilePoint& distributedProfilePoint(size_t i);
    BvLineLoadPoint& lineLoadPoint(size_t i);
    // The build error of product i; an empty text past the end, without a message.
    const QString& productBuildError(size_t i) const;

    const std::vector<BvProductData>& products() const { return m_input.products; }
    const std::vector<QString>& productBuildErrors() const { return m_productBuildErrors; }
    const std::vector<BvSoilMaterial>& soilMaterials() const { return m_input.soilMaterials; }
    const std::vector<BvTopLayer>& topLayers() const { return m_input.topLayers; }
    int numLayers() const { return static_cast<int>(m_input.soilMaterials.size()) - 1; }
    double topLayersTotalHeight() const;
    double meshSizeFine() const { return m_input.meshSizeFine; }
    double meshSizeSoil() const { return m_input.meshSizeSoil; }
    bool selfWeight() const { return m_input.selfWeight; }
    double gammaSelfWeight() const { return m_input.gammaSelfWeight; }
    double gammaGeneric() const { return m_input.gammaGeneric; }
    double gammaM0() const { return m_input.gammaM0; }
    double gammaM1() const { return m_input.gammaM1; }
    double gammaM2() const { return m_input.gammaM2; }
    double gammaMsoil() const { return m_input.gammaMsoil; }
    int trafficScheme() const { return m_input.trafficScheme; }
    const BvRailwaySWParams& railwaySWParams() const { return m_input.railwaySWParams; }
    const BvRoadLoadParams& roadLoadParams() const { return m_input.roadLoadParams; }
    int trafficLoadRenderMode() const { return m_trafficLoadRenderMode; }
    const BvGenericDistributedLoad& distributedLoad() const { return m_input.distributedLoad; }
    const BvGenericLineLoad& lineLoad() const { return m_input.lineLoad; }
    size_t distributedProfilePointCount() const { return m_input.distributedLoad.points.size(); }
    size_t lineLoadPointCount() const { return m_input.lineLoad.points.size(); }
    const BvAnalysisSettings& analysisSettings() const { return m_input.analysisSettings; }
    const std::string& customer() const { return m_input.customer; }
    const std::string& site() const { return m_input.site; }
    const std::string& project() const { return m_input.project; }
    const std::string& designer() const { return m_input.designer; }
    int resultKind() const { return m_resultKind; }
    int resultComponent() const { return m_resultComponent; }
    double deformScale() const { return m_deformScale; }
    double diagramScale() const { return m_diagramScale; }
    int selectedStep() const { return m_selectedStep; }
    int defoSource() const { return m_defoSource; }
    bool flipBending() const { return m_flipBending; }
    bool showCulverts() const { return m_showCulverts; }
    bool showInterfaces() const { return m_showInterfaces; }
    bool showConcreteCorners() const { return m_showConcreteCorners; }
    bool showSoil() const { return m_showSoil; }
    bool showTopLayers() const { return m_showTopLayers; }
    // Set while setContents runs and while the build cache regenerates the loads; the setters
    // ignore them, listeners filter by them.
    bool loading() const { return m_loading; }
    bool updatingLoads() const { return m_updatingLoads; }
    void setUpdatingLoads(bool on) { m_updatingLoads = on; }

    // Traffic schemes (BvDocumentDataTraffic.cpp). regenerate replaces both load lists by the
    // scheme's (Generic: no change; unknown: both emptied), emitting the two reset signals in order.
    void regenerateTrafficLoads();
    QString trafficLoadDerivationText() const;                 // LM1 and LM2; empty for the other schemes
    BvRoadTandem roadTandemWheels() const;                     // LM1 and LM2; empty for the other schemes
    BvRoadLoadEquivalent roadLoadEquivalent(int scheme) const; // LM1 (4) or LM2 (5)
    // Depth [m] from the road surface to the soil cover at x (top layers + interpolated cover).
    double coverDepthAt(double x) const;
    // The battery's placement, lent by the build cache (null by default); must outlive this use.
    void setPlacementSource(BvProductPlacementSource* source) { m_placementSource = source; }
    BvProductPlacementSource* placementSource() const { return m_placementSource; }

    // The input model as plain values, and whole-document assignment (New and Open).
    BvDocumentContents contents() const;
    void setContents(const BvDocumentContents& contents);

    // Single values: a refused value (see each setter) or one equal to the stored value changes
    // nothing and emits nothing.
    void setMeshSizeFine(double size); // refused: 0 or less
    void setMeshSizeSoil(double size); // refused: 0 or less
    void setSelfWeight(bool on);
    void setGammaSelfWeight(double gamma);
    void setGammaGeneric(double gamma);
    void setGammaM0(double gamma);
    void setGammaM1(double gamma);
    void setGammaM2(double gamma);
    void setGammaMsoil(double gamma);
    void setCustomer(const std::string& text);
    void setSite(const std::string& text);
    void setProject(const std::string& text);
    void setDesigner(const std::string& text);
    // Also sets the generic load factor: 1.5 for Generic, 1.35 for every generated scheme.
    void setTrafficScheme(int scheme);
    void setRailwaySWParams(const BvRailwaySWParams& params);
    void setRoadLoadParams(const BvRoadLoadParams& params);
    void setTrafficLoadRenderMode(int mode);
    void setMaxIter(int n);               // refused: 0 or less
    void setNumSteps(int n);              // refused: 0 or less
    void setNumInitialSubSteps(int n);    // refused: 0 or less
    void setToleranceR(double tolerance); // refused: 0 or less
    void setToleranceU(double tolerance); // refused: 0 or less
    void setTieContact(bool on);
    void setResultKind(int kind);
    void setResultComponent(int component);
    void setSelectedStep(int step);
    void setDeformScale(double scale);
    void setDiagramScale(double scale);
    void setDefoSource(int source); // refused: anything but 0 and 1
    void setFlipBending(bool on);
    void setShowCulverts(bool on);
    void setShowInterfaces(bool on);
    void setShowConcreteCorners(bool on);
    void setShowSoil(bool on);
    void setShowTopLayers(bool on);

    // Rows and points: no comparison; an index past the end is ignored silently.
    void setProductDataCount(size_t n);            // 0 is refused with a message; new rows copy the last
    void setProductData(const BvProductData& row); // replaces the row at row.index
    void setProductBuildError(size_t i, const QString& text); // emits only when the text changes
    void setNumLayers(int n); // n below 1 is 1; new rows copy the last row's values
    void setSoilMaterial(size_t i, const BvSoilMaterial& row);
    void setTopLayerCount(size_t n); // new layers have the default values
    void setTopLayer(size_t i, const BvTopLayer& layer);
    size_t addDistributedProfilePoint(const BvDistributedProfilePoint& point);
    void removeDistributedProfilePoint(size_t i);
    void setDistributedProfilePoint(size_t i, const BvDistributedProfilePoint& point);
    void setDistributedProfilePoints(std::vector<BvDistributedProfilePoint>&& points);
    size_t addLineLoadPoint(const BvLineLoadPoint& point);
    void removeLineLoadPoint(size_t i);
    void setLineLoadPoint(size_t i, const BvLineLoadPoint& point);
    void setLineLoadPoints(std::vector<BvLineLoadPoint>&& points);

signals:
    // Declaration order is part of the contract (signal indexes 0 to 26).
    void productDataCountChanged(int n);
    void productDataChanged(BvProductData pdata);
    void productBuildErrorChanged(size_t location);
    void numLayersChanged(int n);
    void soilMaterialChanged(size_t i);
    void topLayerCountChanged(size_t n);
    void topLayerMaterialChanged(size_t i);
    void meshSizesChanged();
    void selfWeightChanged(bool value);
    void gammaSelfWeightChanged(double value);
    void gammaGenericChanged(double value);
    void verificationInputsChanged();
    void metadataChanged();
    void trafficSchemeChanged(int value);
    void railwaySWParamsChanged();
    void roadLoadParamsChanged();
    void trafficLoadRenderModeChanged();
    void distributedProfilePointAdded(size_t i);
    void distributedProfilePointRemoved(size_t i);
    void distributedProfilePointChanged(size_t i);
    void distributedProfileReset();
    void lineLoadPointAdded(size_t i);
    void lineLoadPointRemoved(size_t i);
    void lineLoadPointChanged(size_t i);
    void lineLoadReset();
    void analysisSettingsChanged();
    void resultDisplayChanged();

private:
    BvDocumentContents m_input;
    std::vector<QString> m_productBuildErrors;
    int m_trafficLoadRenderMode = 0;
    int m_resultKind = 0;
    int m_resultComponent = 3;
    double m_deformScale = 1.0;
    double m_diagramScale = 1.0;
    int m_selectedStep = -1; // -1: the last step
    int m_defoSource = 0;    // 0 total displacements, 1 relative to the stage start
    bool m_flipBending = false;
    bool m_showCulverts = true;
    bool m_showInterfaces = true;
    bool m_showConcreteCorners = true;
    bool m_showSoil = true;
    bool m_showTopLayers = true;
    bool m_updatingLoads = false;
    bool m_loading = false;
    BvProductPlacementSource* m_placementSource = nullptr;
};
