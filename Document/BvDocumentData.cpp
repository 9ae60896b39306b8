/*
 * Holds the document's input model and its display settings, and turns every edit into a stored
 * value followed by a change signal. Scalar setters compare through store, so an unchanged value
 * emits nothing, while row setters replace without comparing. The constructor and setContents keep
 * the lists in shape: at least one product, one build-error slot per product, and at least two
 * soil rows (laying plane plus one layer). Index accessors hand out a static fallback record
 * instead of failing. setContents raises m_loading across its signals so listeners can tell a
 * whole-document load from an edit.
 */
#include "BvDocumentData.h"

#include <QCoreApplication>
#include <algorithm>
#include <iostream>

namespace
{
// This matches the context given to QT_TRANSLATE_NOOP in the accessors below, so the texts marked
// there are found when translated here.
const char* const context = "BvDocumentData";

// Stores value when it differs from field (doubles with ==, so a NaN always counts as a change).
template <typename T> bool store(T& field, const T& value)
{
    // Returning false on equality is what lets every caller skip its signal.
    if (field == value)
        return false;
    field = value;
    return true;
}

// Row i, or the fallback after writing the translated message and a line end to std::cerr.
template <typename Row, typename Rows>
Row& rowOrFallback(Rows& rows, size_t i, Row& fallback, const char* message)
{
    // i is unsigned, so a negative index converted by the caller becomes huge and lands on the
    // fallback.
    if (i < rows.size())
        return rows[i];
    // Callers only mark the message for translation; it is looked up here at run time.
    std::cerr << QCoreApplication::translate(context, message).toStdString() << '\n';
    return fallback;
}

std::string soilLayerName(size_t k)
{
    // k is the row number, which equals the layer number because row 0 is the laying plane: row 1
    // becomes "Soil layer 1".
    return QCoreApplication::translate(context, "Soil layer %1").arg(k).toStdString();
}

BvSoilMaterial seedRow(const std::string& name, double E, double rho, double phi)
{
    BvSoilMaterial row;
    row.name = name;
    row.E = E;
    // Both seeds share Poisson 0.3, no cohesion, and a dilatancy of a third of the friction angle:
    // phi 41 gives psi about 13.67, and phi 35 gives about 11.67.
    row.poisson = 0.3;
    row.rho = rho;
    row.c = 0.0;
    row.phi = phi;
    row.psi = phi / 3.0;
    return row;
}

// Row 0 of a new document: unit weight 21 kN/m³ expressed as a density.
BvSoilMaterial layingPlaneSeed()
{
    const QString name = QCoreApplication::translate(context, "Laying plane");
    // 21000 N/m³ divided by g = 9.80665 gives about 2141.4 kg/m³, so the laying plane weighs 21
    // kN/m³.
    return seedRow(name.toStdString(), 45e6, 21000.0 / 9.80665, 41.0);
}

// Row 1 of a new document, under the given name.
BvSoilMaterial soilLayerSeed(const std::string& name)
{
    return seedRow(name, 34e6, 2100.0, 35.0);
}

void renumber(std::vector<BvProductData>& products)
{
    // Each row's index becomes its position, which setProductData relies on to find the row it
    // replaces.
    for (size_t k = 0; k < products.size(); ++k)
        products[k].index = static_cast<int64_t>(k);
}
} // namespace

BvDocumentData::BvDocumentData(QObject* parent) : QObject(parent)
{
    // A new document starts with one default product with its own build-error slot, plus the two
    // seeded soil rows: the same minimum that setContents enforces.
    m_input.products.emplace_back();
    m_productBuildErrors.resize(m_input.products.size());
    m_input.soilMaterials.push_back(layingPlaneSeed());
    m_input.soilMaterials.push_back(soilLayerSeed(soilLayerName(1)));
}

BvProductData& BvDocumentData::productData(size_t i)
{
    // There is one static per accessor. Writes past the end land here and persist, so later
    // out-of-range calls see them.
    static BvProductData fallback;
    return rowOrFallback(m_input.products, i, fallback,
                         QT_TRANSLATE_NOOP("BvDocumentData", "Product data index out of range"));
}

const BvProductData& BvDocumentData::productData(size_t i) const
{
    // The const fallback is a separate object, so writes through the non-const fallback never show
    // up here.
    static const BvProductData fallback;
    return rowOrFallback(m_input.products, i, fallback,
                         QT_TRANSLATE_NOOP("BvDocumentData", "Product data index out of range"));
}

BvSoilMaterial& BvDocumentData::soilMaterial(size_t i)
{
    static BvSoilMaterial fallback;
    return rowOrFallback(m_input.soilMaterials, i, fallback,
                         QT_TRANSLATE_NOOP("BvDocumentData", "Soil material index out of range"));
}

const BvSoilMaterial& BvDocumentData::soilMaterial(size_t i) const
{
    static const BvSoilMaterial fallback;
    return rowOrFallback(m_input.soilMaterials, i, fallback,
                         QT_TRANSLATE_NOOP("BvDocumentData", "Soil material index out of range"));
}

BvTopLayer& BvDocumentData::topLayer(size_t i)
{
    static BvTopLayer fallback;
    return rowOrFallback(m_input.topLayers, i, fallback,
                         QT_TRANSLATE_NOOP("BvDocumentData", "Top layer index out of range"));
}

const BvTopLayer& BvDocumentData::topLayer(size_t i) const
{
    static const BvTopLayer fallback;
    return rowOrFallback(m_input.topLayers, i, fallback,
                         QT_TRANSLATE_NOOP("BvDocumentData", "Top layer index out of range"));
}

BvDistributedProfilePoint& BvDocumentData::distributedProfilePoint(size_t i)
{
    static BvDistributedProfilePoint fallback;
    return rowOrFallback(
        m_input.distributedLoad.points, i, fallback,
        QT_TRANSLATE_NOOP("BvDocumentData", "Distributed-load profile point index out of range"));
}

BvLineLoadPoint& BvDocumentData::lineLoadPoint(size_t i)
{
    static BvLineLoadPoint fallback;
    return rowOrFallback(m_input.lineLoad.points, i, fallback,
                         QT_TRANSLATE_NOOP("BvDocumentData", "Line-load point index out of range"));
}

const QString& BvDocumentData::productBuildError(size_t i) const
{
    static const QString empty;
    // The index is checked against the error list, not the product list.
    return i < m_productBuildErrors.size() ? m_productBuildErrors[i] : empty;
}

double BvDocumentData::topLayersTotalHeight() const
{
    // An empty list gives 0.
    double total = 0.0;
    for (const BvTopLayer& layer : m_input.topLayers)
        total += layer.height;
    return total;
}

BvDocumentContents BvDocumentData::contents() const
{
    // Returns a copy, so later edits do not reach it.
    return m_input;
}

void BvDocumentData::setContents(const BvDocumentContents& contents)
{
    // Set before the assignment so every signal below is seen with loading() true.
    m_loading = true;
    m_input = contents;
    // Contents without products still get one default row, which keeps productData(0) in range.
    if (m_input.products.empty())
        m_input.products.emplace_back();
    // Indices stored in the contents are overwritten by positions.
    renumber(m_input.products);
    // All build errors are cleared, leaving one empty text per product.
    m_productBuildErrors.assign(m_input.products.size(), QString());
    std::vector<BvSoilMaterial>& soil = m_input.soilMaterials;
    // Pads to the laying plane plus one layer. An empty list gets both seeds, a list of one gets
    // only "Soil layer 1", and longer lists are kept.
    while (soil.size() < 2)
        soil.push_back(soil.empty() ? layingPlaneSeed() : soilLayerSeed(soilLayerName(soil.size())));

    // Count and reset signals are emitted once each, even when the values equal the old ones. The
    // gammas, self weight, traffic scheme, metadata and analysis settings get no signal here.
    emit productDataCountChanged(static_cast<int>(m_input.products.size()));
    emit numLayersChanged(numLayers());
    emit topLayerCountChanged(m_input.topLayers.size());
    emit meshSizesChanged();
    emit distributedProfileReset();
    emit lineLoadReset();
    m_loading = false;
}

void BvDocumentData::setMeshSizeFine(double size)
{
    if (size <= 0.0)
        return;
    // Both mesh sizes share one signal.
    if (store(m_input.meshSizeFine, size))
        emit meshSizesChanged();
}

void BvDocumentData::setMeshSizeSoil(double size)
{
    if (size <= 0.0)
        return;
    if (store(m_input.meshSizeSoil, size))
        emit meshSizesChanged();
}

void BvDocumentData::setSelfWeight(bool on)
{
    if (store(m_input.selfWeight, on))
        emit selfWeightChanged(on);
}

void BvDocumentData::setGammaSelfWeight(double gamma)
{
    // Any gamma is accepted, including zero or negative values; only the compare-and-emit applies.
    if (store(m_input.gammaSelfWeight, gamma))
        emit gammaSelfWeightChanged(gamma);
}

void BvDocumentData::setGammaGeneric(double gamma)
{
    if (store(m_input.gammaGeneric, gamma))
        emit gammaGenericChanged(gamma);
}

// All four partial factors share verificationInputsChanged.
void BvDocumentData::setGammaM0(double gamma)
{
    if (store(m_input.gammaM0, gamma))
        emit verificationInputsChanged();
}

void BvDocumentData::setGammaM1(double gamma)
{
    if (store(m_input.gammaM1, gamma))
        emit verificationInputsChanged();
}

void BvDocumentData::setGammaM2(double gamma)
{
    if (store(m_input.gammaM2, gamma))
        emit verificationInputsChanged();
}

void BvDocumentData::setGammaMsoil(double gamma)
{
    if (store(m_input.gammaMsoil, gamma))
        emit verificationInputsChanged();
}

void BvDocumentData::setCustomer(const std::string& text)
{
    // The four metadata setters share one signal.
    if (store(m_input.customer, text))
        emit metadataChanged();
}

void BvDocumentData::setSite(const std::string& text)
{
    if (store(m_input.site, text))
        emit metadataChanged();
}

void BvDocumentData::setProject(const std::string& text)
{
    if (store(m_input.project, text))
        emit metadataChanged();
}

void BvDocumentData::setDesigner(const std::string& text)
{
    if (store(m_input.designer, text))
        emit metadataChanged();
}

void BvDocumentData::setTrafficScheme(int scheme)
{
    if (!store(m_input.trafficScheme, scheme))
        return;
    // Runs only when the scheme actually changed. Scheme 0 gives 1.5 and any other scheme 1.35,
    // overwriting a factor the user set. gammaGenericChanged, when it fires, comes before
    // trafficSchemeChanged.
    const double gamma = scheme == 0 ? 1.5 : 1.35;
    if (store(m_input.gammaGeneric, gamma))
        emit gammaGenericChanged(gamma);
    emit trafficSchemeChanged(scheme);
}

void BvDocumentData::setRailwaySWParams(const BvRailwaySWParams& params)
{
    if (store(m_input.railwaySWParams, params))
        emit railwaySWParamsChanged();
}

void BvDocumentData::setRoadLoadParams(const BvRoadLoadParams& params)
{
    if (store(m_input.roadLoadParams, params))
        emit roadLoadParamsChanged();
}

void BvDocumentData::setTrafficLoadRenderMode(int mode)
{
    // The render mode and the result-display fields live outside m_input, so contents() does not
    // carry them.
    if (store(m_trafficLoadRenderMode, mode))
        emit trafficLoadRenderModeChanged();
}

void BvDocumentData::setMaxIter(int n)
{
    // n > 0 is tested first, so a refused value never reaches store.
    if (n > 0 && store(m_input.analysisSettings.maxIter, n))
        emit analysisSettingsChanged();
}

void BvDocumentData::setNumSteps(int n)
{
    if (n > 0 && store(m_input.analysisSettings.numSteps, n))
        emit analysisSettingsChanged();
}

void BvDocumentData::setNumInitialSubSteps(int n)
{
    if (n > 0 && store(m_input.analysisSettings.numInitialSubSteps, n))
        emit analysisSettingsChanged();
}

void BvDocumentData::setToleranceR(double tolerance)
{
    if (tolerance <= 0.0)
        return;
    if (store(m_input.analysisSettings.tolR, tolerance))
        emit analysisSettingsChanged();
}

void BvDocumentData::setToleranceU(double tolerance)
{
    if (tolerance <= 0.0)
        return;
    if (store(m_input.analysisSettings.tolU, tolerance))
        emit analysisSettingsChanged();
}

void BvDocumentData::setTieContact(bool on)
{
    if (store(m_input.analysisSettings.tieContact, on))
        emit analysisSettingsChanged();
}

void BvDocumentData::setResultKind(int kind)
{
    if (store(m_resultKind, kind))
        emit resultDisplayChanged();
}

void BvDocumentData::setResultComponent(int component)
{
    if (store(m_resultComponent, component))
        emit resultDisplayChanged();
}

void BvDocumentData::setSelectedStep(int step)
{
    // Any int is stored, including values below -1.
    if (store(m_selectedStep, step))
        emit resultDisplayChanged();
}

void BvDocumentData::setDeformScale(double scale)
{
    if (store(m_deformScale, scale))
        emit resultDisplayChanged();
}

void BvDocumentData::setDiagramScale(double scale)
{
    if (store(m_diagramScale, scale))
        emit resultDisplayChanged();
}

void BvDocumentData::setDefoSource(int source)
{
    // Values other than 0 and 1 are dropped without a message.
    if ((source == 0 || source == 1) && store(m_defoSource, source))
        emit resultDisplayChanged();
}

void BvDocumentData::setFlipBending(bool on)
{
    if (store(m_flipBending, on))
        emit resultDisplayChanged();
}

void BvDocumentData::setShowCulverts(bool on)
{
    if (store(m_showCulverts, on))
        emit resultDisplayChanged();
}

void BvDocumentData::setShowInterfaces(bool on)
{
    if (store(m_showInterfaces, on))
        emit resultDisplayChanged();
}

void BvDocumentData::setShowConcreteCorners(bool on)
{
    if (store(m_showConcreteCorners, on))
        emit resultDisplayChanged();
}

void BvDocumentData::setShowSoil(bool on)
{
    if (store(m_showSoil, on))
        emit resultDisplayChanged();
}

void BvDocumentData::setShowTopLayers(bool on)
{
    if (store(m_showTopLayers, on))
        emit resultDisplayChanged();
}

void BvDocumentData::setProductDataCount(size_t n)
{
    std::vector<BvProductData>& products = m_input.products;
    if (n == 0)
    {
        // Zero is refused, so the list always keeps at least one product.
        std::cerr << tr("Product data count must be at least 1").toStdString() << '\n';
        return;
    }
    if (n == products.size())
        return;
    // Shrinking drops the trailing rows; their build errors go with the resize below.
    if (n < products.size())
        products.resize(n);
    else
    {
        // New rows copy the last row, with both angles zeroed and their own index. Going from 2 to
        // 4 rows adds two copies of row 1 with indices 2 and 3.
        BvProductData row = products.back();
        row.leftAngle = 0.0;
        row.rightAngle = 0.0;
        while (products.size() < n)
        {
            row.index = static_cast<int64_t>(products.size());
            products.push_back(row);
        }
    }
    // Keeps one error slot per product; new slots start empty.
    m_productBuildErrors.resize(n);
    emit productDataCountChanged(static_cast<int>(n));
}

void BvDocumentData::setProductData(const BvProductData& row)
{
    // The negative test must come first; only then is the cast to unsigned a plain comparison
    // against the count.
    if (row.index < 0 || static_cast<uint64_t>(row.index) >= m_input.products.size())
        return;
    m_input.products[static_cast<size_t>(row.index)] = row;
    // The signal carries the whole row, not its index.
    emit productDataChanged(row);
}

void BvDocumentData::setProductBuildError(size_t i, const QString& text)
{
    if (i >= m_input.products.size())
        return;
    // Brings the error list back to the product count before writing, should the two lists differ
    // in length.
    if (m_productBuildErrors.size() != m_input.products.size())
        m_productBuildErrors.resize(m_input.products.size());
    if (store(m_productBuildErrors[i], text))
        emit productBuildErrorChanged(i);
}

void BvDocumentData::setNumLayers(int n)
{
    // n = 3 needs 4 rows. Clamping keeps the laying plane and at least one layer.
    n = std::max(n, 1);
    std::vector<BvSoilMaterial>& soil = m_input.soilMaterials;
    const size_t rows = static_cast<size_t>(n) + 1; // the laying plane and n layers
    if (rows == soil.size())
        return;
    if (rows < soil.size())
        soil.resize(rows);
    else
    {
        // New rows copy the last row's properties and take their name from their row number.
        // Growing from 2 to 4 rows adds "Soil layer 2" and "Soil layer 3".
        BvSoilMaterial row = soil.back();
        while (soil.size() < rows)
        {
            row.name = soilLayerName(soil.size());
            soil.push_back(row);
        }
    }
    // Emits the clamped count, not the argument.
    emit numLayersChanged(n);
}

void BvDocumentData::setSoilMaterial(size_t i, const BvSoilMaterial& row)
{
    if (i >= m_input.soilMaterials.size())
        return;
    m_input.soilMaterials[i] = row;
    emit soilMaterialChanged(i);
}

void BvDocumentData::setTopLayerCount(size_t n)
{
    std::vector<BvTopLayer>& layers = m_input.topLayers;
    if (n == layers.size())
        return;
    // Shrinking drops the last layers.
    if (n < layers.size())
        layers.resize(n);
    while (layers.size() < n)
    {
        BvTopLayer layer;
        // Named from the 1-based position: with two layers present, the next is "Top layer 3".
        layer.name = tr("Top layer %1").arg(layers.size() + 1).toStdString();
        layers.push_back(layer);
    }
    emit topLayerCountChanged(n);
}

void BvDocumentData::setTopLayer(size_t i, const BvTopLayer& layer)
{
    if (i >= m_input.topLayers.size())
        return;
    m_input.topLayers[i] = layer;
    emit topLayerMaterialChanged(i);
}

size_t BvDocumentData::addDistributedProfilePoint(const BvDistributedProfilePoint& point)
{
    std::vector<BvDistributedProfilePoint>& points = m_input.distributedLoad.points;
    points.push_back(point);
    // Points are appended at the end and never sorted, so the returned index is always the last
    // one.
    const size_t i = points.size() - 1;
    emit distributedProfilePointAdded(i);
    return i;
}

void BvDocumentData::removeDistributedProfilePoint(size_t i)
{
    std::vector<BvDistributedProfilePoint>& points = m_input.distributedLoad.points;
    if (i >= points.size())
        return;
    // Later points shift down by one, so indices past i that listeners hold are stale after the
    // signal.
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
    emit distributedProfilePointRemoved(i);
}

void BvDocumentData::setDistributedProfilePoint(size_t i, const BvDistributedProfilePoint& point)
{
    if (i >= m_input.distributedLoad.points.size())
        return;
    m_input.distributedLoad.points[i] = point;
    emit distributedProfilePointChanged(i);
}

void BvDocumentData::setDistributedProfilePoints(std::vector<BvDistributedProfilePoint>&& points)
{
    // Replaces all points without checks and emits one reset instead of per-point signals.
    m_input.distributedLoad.points = std::move(points);
    emit distributedProfileReset();
}

size_t BvDocumentData::addLineLoadPoint(const BvLineLoadPoint& point)
{
    std::vector<BvLineLoadPoint>& points = m_input.lineLoad.points;
    points.push_back(point);
    const size_t i = points.size() - 1;
    emit lineLoadPointAdded(i);
    return i;
}

void BvDocumentData::removeLineLoadPoint(size_t i)
{
    std::vector<BvLineLoadPoint>& points = m_input.lineLoad.points;
    if (i >= points.size())
        return;
    // The same shift as for the profile points applies here.
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
    emit lineLoadPointRemoved(i);
}

void BvDocumentData::setLineLoadPoint(size_t i, const BvLineLoadPoint& point)
{
    if (i >= m_input.lineLoad.points.size())
        return;
    m_input.lineLoad.points[i] = point;
    emit lineLoadPointChanged(i);
}

void BvDocumentData::setLineLoadPoints(std::vector<BvLineLoadPoint>&& points)
{
    // The caller's vector is moved from and left in a valid but unspecified state.
    m_input.lineLoad.points = std::move(points);
    emit lineLoadReset();
}
