/*
 * Gathers everything the calculation report prints for one analysis step into a single
 * BvReportData: step values, one row per verified culvert, support reactions at the pinned feet,
 * the worst point of each active check with its detailed evaluation, and the model inputs (soil,
 * asphalt, corrugation sections, materials, loads). The public collectReportData picks the step
 * and runs the cached verification once to get per-node usage factors, validity flags and computed
 * bits. It then hands those per-node vectors to the helpers in the anonymous namespace through
 * StepResults. Only products with at least one valid node become culverts, and the envelope check
 * always sits first in checks, followed by the active checks in id order. Any early return leaves
 * the data without valid set to true.
 */
#include "BvReportGenerator.h"

#include "BvApplicationManager.h"
#include "BvBoltClass.h"
#include "BvBoltSize.h"
#include "BvCacheCulvertVerification.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvProductBuildCache.h"
#include "BvProductBuilder.h"
#include "BvProductType.h"
#include "BvProfileType.h"
#include "BvResultKind.h"
#include "BvSteelGrade.h"
#include "BvThicknessType.h"
#include "BvTrafficLoadScheme.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace
{
using Usage = BvCulvertVerification::UsageFactors;

// The text of an enumeration value; empty for a value outside the enumeration (a damaged row
// must not stop the report).
template <typename ToString> QString enumText(ToString toString, int value)
{
    try
    {
        // toString is any callable that takes the stored int and returns a std::string, so the
        // same helper serves the toString and standardSpec lookups of every enumeration used
        // below.
        return QString::fromStdString(toString(value));
    }
    catch (const std::exception&)
    {
        return QString();
    }
}

// Section properties of a thickness type; all zero for a value outside the table.
BvThicknessProperties thicknessProperties(int thickness)
{
    try
    {
        // Only std::exception is caught; a zero-filled section then makes quotient return 0 for
        // each stress term instead of dividing by zero.
        return BvThicknessType::properties(thickness);
    }
    catch (const std::exception&)
    {
        return BvThicknessProperties{};
    }
}

// Any divisor that is zero or negative gives 0, e.g. quotient(5, 0) and quotient(5, -2) are both
// 0, so missing section data never yields inf or a negative ratio.
double quotient(double a, double b)
{
    return b > 0.0 ? a / b : 0.0;
}

bool isProductRow(const BvDocumentData& document, int productIndex)
{
    // Guards every products()[index] access in this file; negative indices and indices past the
    // end are both rejected.
    return productIndex >= 0 && static_cast<size_t>(productIndex) < document.products().size();
}

// Callers pass a node's position in the per-node vectors as the map key; a key that is not in the
// map, or maps to a null pointer, yields (0, 0).
void nodePosition(const BvMesh& mesh, int node, double& x, double& y)
{
    const auto found = mesh.nodes.find(node);
    x = found != mesh.nodes.end() && found->second ? found->second->x : 0.0;
    y = found != mesh.nodes.end() && found->second ? found->second->y : 0.0;
}

// Fills one culvert row in two independent parts: the product fields from the document row when
// the index is in range, and the geometry from the cache's builder; either part keeps its defaults
// when its source is missing.
BvReportCulvert culvertRecord(int productIndex, const BvDocumentData& document,
                              const BvProductBuildCache& cache)
{
    BvReportCulvert culvert;
    culvert.productIndex = productIndex;
    if (isProductRow(document, productIndex))
    {
        const BvProductData& row = document.products()[static_cast<size_t>(productIndex)];
        culvert.profile = enumText(BvProfileType::toString, row.profile);
        culvert.thickness = enumText(BvThicknessType::toString, row.thickness);
        culvert.category = enumText(BvProductType::toString, row.category);
        culvert.steelGrade = enumText(BvSteelGrade::toString, row.steel_grade);
        culvert.boltSize = enumText(BvBoltSize::toString, row.bolt_diameter);
        culvert.boltClass = enumText(BvBoltClass::toString, row.bolt_class);
        culvert.boltsPerMetre = row.bolts_per_m;
        culvert.soilHeight = row.soil_height;
        // The asphalt height is the total of the document's top layers, so it is the same for
        // every culvert; e.g. 1.20 m of soil plus 0.15 m of asphalt gives coverHeight 1.35 m.
        culvert.asphaltHeight = document.topLayersTotalHeight();
        culvert.coverHeight = culvert.soilHeight + culvert.asphaltHeight;
    }
    if (productIndex >= 0)
    {
        // The builder lookup runs even when the document row is missing, and geometryKnown is set
        // only for a positive top radius, which is what makes the HTML print "-" for radius and
        // span.
        if (const boost::shared_ptr<BvProductBuilder> builder =
                cache.builder(static_cast<size_t>(productIndex)))
        {
            culvert.topRadius = builder->topRadius;
            culvert.span = builder->span;
            culvert.geometryKnown = culvert.topRadius > 0.0;
        }
    }
    return culvert;
}

// The reactions at the pinned feet: at most two supports per culvert, the left one with the
// smaller x.
void collectSupports(BvReportData& data, const BvMesh& mesh, const BvHistoryRecord& record,
                     const std::vector<int>& products)
{
    // reaction holds three values per node and hasReaction one flag per node; any other size means
    // the record does not match this mesh, and no supports are reported at all.
    const size_t n = mesh.nodes.size();
    if (record.reaction.size() != 3 * n || record.hasReaction.size() != n)
        return;
    for (size_t i = 0; i < n; ++i)
    {
        // Nodes without a reaction flag and nodes with a negative product index are skipped.
        if (!record.hasReaction[i] || products[i] < 0)
            continue;
        // Only products that already have a culvert entry (those with a valid node) can receive
        // supports; reactions on other products are dropped.
        auto culvert = std::find_if(data.culverts.begin(), data.culverts.end(),
                                    [&](const BvReportCulvert& c) { return c.productIndex == products[i]; });
        if (culvert == data.culverts.end())
            continue;
        BvReportSupport support;
        support.valid = true;
        nodePosition(mesh, static_cast<int>(i), support.x, support.y);
        support.rx = record.reaction[3 * i];
        support.ry = record.reaction[3 * i + 1];
        // The first flagged node becomes the left foot; the second is ordered by x against it.
        // E.g. feet found at x = 4.0 then x = -4.0: the -4.0 foot becomes left and the 4.0 foot
        // moves to right. A third flagged node for the same culvert is ignored.
        if (!culvert->leftSupport.valid)
            culvert->leftSupport = support;
        else if (!culvert->rightSupport.valid)
        {
            if (culvert->leftSupport.x > support.x)
            {
                culvert->rightSupport = culvert->leftSupport;
                culvert->leftSupport = support;
            }
            else
                culvert->rightSupport = support;
        }
        culvert->hasSupports = true;
    }
}

QString checkLabel(int id)
{
    // An id that is not among the usage-factor component names gets a label of "V" and the id,
    // e.g. "V3".
    for (const auto& item : resultComponentNames(BvResultUsageFactor))
        if (item.first == id)
            return item.second;
    return QStringLiteral("V%1").arg(id);
}

// Holds only references to the per-node vectors of collectReportData, so it must not outlive that
// call; all vectors are indexed by node position.
struct StepResults
{
    const BvMesh& mesh;
    const BvHistoryRecord& record;
    const std::vector<int>& products;
    const std::vector<Usage>& usage;
    const std::vector<bool>& valid;
    const std::vector<std::uint8_t>& computed;
};

// The worst point of one check, whether it was computed everywhere, and the detail of its point.
BvReportCheck checkRecord(int id, const StepResults& r, const BvDocumentData& document,
                          const BvProductBuildCache& cache)
{
    BvReportCheck check;
    check.checkId = id;
    check.label = checkLabel(id);
    const size_t n = r.usage.size();
    // best starts below zero so that a valid node with usage 0 still becomes the worst point;
    // hasWorstPoint stays false only when no node is valid. Strict > keeps the first node on a
    // tie.
    double best = -1.0;
    int worst = -1;
    std::set<int> uncomputed;
    for (size_t i = 0; i < n; ++i)
    {
        if (!r.valid[i])
            continue;
        // computed holds one bit per check for each node; a valid node lacking this check's bit
        // marks its product as not computed.
        if (!(r.computed[i] & BvVerificationCheck::bit(id)))
            uncomputed.insert(r.products[i]);
        if (r.usage[i][static_cast<size_t>(id)] > best)
        {
            best = r.usage[i][static_cast<size_t>(id)];
            worst = static_cast<int>(i);
        }
    }
    check.computed = uncomputed.empty();
    check.uncomputedProducts.assign(uncomputed.begin(), uncomputed.end());
    // A negative maximum is reported as 0.
    check.maxUsageFactor = best > 0.0 ? best : 0.0;
    if (worst >= 0)
    {
        const size_t w = static_cast<size_t>(worst);
        check.hasWorstPoint = true;
        check.worstNode = worst;
        check.worstProduct = r.products[w];
        nodePosition(r.mesh, worst, check.worstX, check.worstY);
        // The envelope gets no detail. For other checks, N and M come from beamForces (three
        // values per node, N first, M second), and sigma is the recorded beam stress when the
        // stress vectors match the node count and the node has one. Otherwise sigma is |M|/Wel +
        // |N|/A, e.g. M = 2000, Wel = 1e-5, N = 50000, A = 0.005 gives 2.0e8 + 1.0e7 = 2.1e8.
        if (id != BvVerificationCheck::Envelope && check.worstProduct >= 0)
        {
            const double N = r.record.beamForces[3 * w];
            const double M = r.record.beamForces[3 * w + 1];
            const bool stressUsable =
                r.record.hasBeamStress.size() == n && r.record.beamStress.size() == 3 * n;
            double sigma = 0.0;
            if (stressUsable && r.record.hasBeamStress[w])
                sigma = r.record.beamStress[3 * w + 2];
            else
            {
                BvThicknessProperties section{};
                if (isProductRow(document, check.worstProduct))
                    section = thicknessProperties(
                        document.products()[static_cast<size_t>(check.worstProduct)].thickness);
                sigma = quotient(std::fabs(M), section.Wel) + quotient(std::fabs(N), section.A);
            }
            BvCacheCulvertVerification::evaluatePoint(check.worstProduct, N, M, sigma, document, cache,
                                                      check.detail);
        }
    }
    // Passing needs every product computed and a maximum of at most 1.0: 1.0 passes, 1.001 fails.
    check.passed = check.computed && check.maxUsageFactor <= 1.0;
    return check;
}

} // namespace

BvReportData BvReportGenerator::collectReportData(int stepIndex)
{
    // Uses the manager singleton's active document, document data, mesh and shared build cache.
    // Without an active document it returns a default BvReportData.
    BvApplicationManager& manager = BvApplicationManager::instance();
    const boost::shared_ptr<BvDocument>& document = manager.activeDocument();
    const boost::shared_ptr<BvProductBuildCache> cache = manager.productBuildCache();
    if (!document)
        return BvReportData();
    return collectReportData(stepIndex, manager.documentData(), document->model().mesh.get(), cache.get());
}

BvReportData BvReportGenerator::collectReportData(int stepIndex, const BvDocumentData& document,
                                                  const BvMesh* mesh, const BvProductBuildCache* cache)
{
    BvReportData data;
    // A null mesh or cache, or a mesh with no history, yields an empty report.
    if (!mesh || mesh->history.empty() || !cache)
        return data;

    const int count = static_cast<int>(mesh->history.size());
    // A negative stepIndex means the document's selected step; any index out of range falls back
    // to the last step, e.g. with 5 records a request for 9 gives 4.
    int index = stepIndex < 0 ? document.selectedStep() : stepIndex;
    if (index < 0 || index >= count)
        index = count - 1;
    const BvHistoryRecord& record = mesh->history[static_cast<size_t>(index)];
    data.stepIndex = index;
    // finalStep drives the "not the final step" note printed next to the overall result.
    data.finalStep = index == count - 1;
    data.completion = BvAnalysisCompletion::of(*mesh, document);
    data.deformScale = document.deformScale();
    data.stage = record.stage;
    data.step = record.step;
    data.lambda = record.lambda;
    data.sls = BvCulvertVerification::isServiceability(document);
    data.gammaM0 = document.gammaM0();
    data.gammaM1 = document.gammaM1();
    data.gammaM2 = document.gammaM2();
    data.gammaMsoil = document.gammaMsoil();

    std::vector<Usage> usage;
    std::vector<bool> valid;
    std::vector<std::uint8_t> computed;
    // Fills usage, valid and computed per node; the size checks below keep every index i in range
    // for all three vectors.
    BvCacheCulvertVerification::evaluate(*mesh, record, document, *cache, usage, valid, &computed);
    const size_t n = mesh->nodes.size();
    if (usage.size() != n || valid.size() != n || computed.size() != n)
        return data;

    const std::vector<int> products = BvCulvertVerification::nodeProducts(*mesh);
    // A std::set keeps product indices unique and ascending, so culverts are listed in product
    // order.
    std::set<int> verified;
    for (size_t i = 0; i < n; ++i)
        if (valid[i])
            verified.insert(products[i]);
    if (verified.empty())
        return data;

    for (int product : verified)
        data.culverts.push_back(culvertRecord(product, document, *cache));
    collectSupports(data, *mesh, record, products);

    const StepResults results{*mesh, record, products, usage, valid, computed};
    // The envelope is pushed first because the front() reference below relies on it; then each id
    // below Envelope that is active for the SLS or ULS regime.
    data.checks.push_back(checkRecord(BvVerificationCheck::Envelope, results, document, *cache));
    for (int id = 0; id < BvVerificationCheck::Envelope; ++id)
        if (BvCulvertVerification::isCheckActive(id, data.sls))
            data.checks.push_back(checkRecord(id, results, document, *cache));
    // The envelope holds only when every active check could be made.
    BvReportCheck& envelope = data.checks.front();
    // The envelope's own flag is set from its own scan. This loop additionally clears it when any
    // other check was not computed everywhere.
    for (const BvReportCheck& check : data.checks)
        if (!check.computed)
            envelope.passed = false;
    data.maxUsageFactor = envelope.maxUsageFactor;
    // A complete analysis is also required, so a step of an aborted run is never reported as
    // satisfied.
    data.satisfied = envelope.passed && data.completion.complete;

    collectModelData(data, document);
    data.valid = true;
    return data;
}

void BvReportGenerator::collectModelData(BvReportData& data, const BvDocumentData& document)
{
    // Copies the project texts, soil and top layers, then collects the distinct profiles with
    // their thicknesses, steel grades and bolt size/class pairs from every product row, not only
    // the verified ones. The std::map and std::set containers keep each list sorted and free of
    // duplicates.
    data.customer = QString::fromStdString(document.customer());
    data.site = QString::fromStdString(document.site());
    data.project = QString::fromStdString(document.project());
    data.designer = QString::fromStdString(document.designer());

    const std::vector<BvSoilMaterial>& soil = document.soilMaterials();
    for (size_t i = 0; i < soil.size(); ++i)
        data.soilLayers.push_back({QString::fromStdString(soil[i].name), soil[i].E, soil[i].poisson,
                                   soil[i].rho, soil[i].c, soil[i].phi, soil[i].psi, i == 0});
    for (const BvTopLayer& layer : document.topLayers())
        data.topLayers.push_back(
            {QString::fromStdString(layer.name), layer.height, layer.E, layer.poisson, layer.rho});

    std::map<int, std::set<int>> profiles;
    std::set<int> grades;
    std::set<std::pair<int, int>> bolts;
    for (const BvProductData& row : document.products())
    {
        profiles[row.profile].insert(row.thickness);
        grades.insert(row.steel_grade);
        bolts.insert({row.bolt_diameter, row.bolt_class});
    }
    for (const auto& profile : profiles)
    {
        BvReportCorrugation corrugation;
        corrugation.profile = enumText(BvProfileType::toString, profile.first);
        // Only these three profiles have a picture; any other profile leaves the image empty, and
        // the HTML then omits it.
        if (profile.first == BvProfileType::K70)
            corrugation.image = QStringLiteral(":/main/corrugation-k70");
        else if (profile.first == BvProfileType::K100)
            corrugation.image = QStringLiteral(":/main/corrugation-k100");
        else if (profile.first == BvProfileType::K200)
            corrugation.image = QStringLiteral(":/main/corrugation-k200");
        for (int thickness : profile.second)
        {
            const BvThicknessProperties p = thicknessProperties(thickness);
            corrugation.rows.push_back(
                {p.t, p.I * 1e9, p.Wel * 1e6, p.Wpl * 1e6, p.A * 1000.0, quotient(p.Wpl, p.Wel)});
        }
        data.corrugations.push_back(corrugation);
    }
    for (int grade : grades)
    {
        BvReportSteelGrade record;
        record.name = enumText(BvSteelGrade::toString, grade);
        record.standard = enumText(BvSteelGrade::standardSpec, grade);
        // A failing lookup leaves fy and the Rm range at their defaults, and the grade row is
        // still added.
        try
        {
            record.fy = BvSteelGrade::properties(grade).fy;
            const std::pair<double, double> rm = BvSteelGrade::rmRange(grade);
            record.rmMin = rm.first;
            record.rmMax = rm.second;
        }
        catch (const std::exception&)
        {
        }
        data.steelGrades.push_back(record);
    }
    for (const auto& bolt : bolts)
    {
        BvReportBolt record;
        record.size = enumText(BvBoltSize::toString, bolt.first);
        record.boltClass = enumText(BvBoltClass::toString, bolt.second);
        try
        {
            // As with the grades, an unknown class leaves fub at its default while the bolt row is
            // still listed.
            record.fub = BvBoltClass::fub(bolt.second);
        }
        catch (const std::exception&)
        {
        }
        const std::pair<double, double> torque = BvBoltSize::torqueRange(bolt.first, bolt.second);
        record.torqueMin = torque.first;
        record.torqueMax = torque.second;
        data.bolts.push_back(record);
    }

    data.selfWeight = document.selfWeight();
    data.gammaSelfWeight = document.gammaSelfWeight();
    data.gammaGeneric = document.gammaGeneric();
    const int scheme = document.trafficScheme();
    data.trafficScheme = enumText(BvTrafficLoadScheme::toString, scheme);
    // A scheme is at most one of road or railway; any other scheme sets neither, and the HTML then
    // lists only the common load rows.
    data.roadScheme = scheme == BvTrafficLoadScheme::LM1 || scheme == BvTrafficLoadScheme::LM2;
    data.railwayScheme = scheme == BvTrafficLoadScheme::RailwaySW0 ||
                         scheme == BvTrafficLoadScheme::RailwaySW2 ||
                         scheme == BvTrafficLoadScheme::RailwayLM71;
    const BvRoadLoadParams& road = document.roadLoadParams();
    data.roadLanes = road.n_lanes;
    data.roadAlphaQ1 = road.alphaQ[0];
    data.roadAlphaQ2 = road.alphaQ[1];
    data.roadAlphaQ3 = road.alphaQ[2];
    data.roadAlphaq = road.alphaq;
    data.roadX0 = road.x0;
    const BvRailwaySWParams& railway = document.railwaySWParams();
    data.railwayAlpha = railway.alpha;
    data.railwayPhi = railway.phi;
    data.railwayX0 = railway.x0;
    data.railwaySlipperLength = railway.slipper_length;
    // A render mode of 1 prints as source tandem; any other value prints as equivalent line load.
    data.renderMode = document.trafficLoadRenderMode() == 1
                          ? QCoreApplication::translate("BvReportGenerator", "Source tandem")
                          : QCoreApplication::translate("BvReportGenerator", "Equivalent line load");
    for (const BvDistributedProfilePoint& point : document.distributedLoad().points)
        data.distributedLoad.push_back({point.x, point.sigma, 0.0});
    for (const BvLineLoadPoint& point : document.lineLoad().points)
        data.lineLoads.push_back({point.x, point.P, point.width});
    data.trafficDetail = document.trafficLoadDerivationText();
}
