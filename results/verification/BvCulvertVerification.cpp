/*
 * Turns a product row of the document into section, steel, seam and buckling capacities, then
 * divides the forces of a point or of every mesh node by them to give the usage factors of checks
 * V1 to V7 and their envelope. capacities fills the section and seam first and runs the buckling
 * chain only on top of plastic capacities. usageFactors combines that record with the regime
 * chosen by isServiceability. The mesh-wide evaluate maps nodes to product rows with nodeProducts,
 * asks each product for its capacities once through a cache, and writes one usage record and one
 * mask per node; evaluatePoint does the same for a single point and also fills the full detail.
 */
#include "BvCulvertVerification.h"

#include "BvBoltClass.h"
#include "BvBoltLayout.h"
#include "BvBoltSize.h"
#include "BvDocumentData.h"
#include "BvMesh.h"
#include "BvProfileType.h"
#include "BvSteelGrade.h"
#include "BvThicknessType.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <unordered_map>

namespace
{
using namespace BvVerificationCheck;

// A quotient of the checks: 0 unless the divisor is positive.
double quotient(double numerator, double divisor)
{
    // Every ratio of the checks goes through here. A zero, negative or NaN divisor gives 0 rather
    // than infinity, so a missing resistance reads as no usage; the resisted flags of usageFactors
    // tell that case apart from a real zero.
    return divisor > 0.0 ? numerator / divisor : 0.0;
}

bool finitePositive(double x)
{
    return x > 0.0 && std::isfinite(x);
}

// Section, steel, partial factors, squash load and bolted seam of a row; the enumeration look-ups
// raise BvException for a value outside their tables.
void fillSectionAndSeam(const BvProductData& row, const BvDocumentData& document, BvSectionCapacities& c)
{
    // A throw from either look-up leaves c partly filled; capacities discards that record and
    // returns a default one.
    const BvThicknessProperties section = BvThicknessType::properties(row.thickness);
    c.A = section.A;
    c.I = section.I;
    c.Wel = section.Wel;
    c.Wpl = section.Wpl;
    c.thickness = section.t * 0.001;
    const BvSteelProperties steel = BvSteelGrade::properties(row.steel_grade);
    c.fy = steel.fy;
    c.fu = steel.fu;
    c.E = steel.E;
    c.gammaM0 = document.gammaM0();
    c.gammaM1 = document.gammaM1();
    c.gammaM2 = document.gammaM2();
    c.gammaMsoil = document.gammaMsoil();

    c.leverArm = BvBoltLayout::leverArm(row.profile);
    c.boltsPerMetre = row.bolts_per_m;
    c.Anet = BvBoltSize::netArea(row.bolt_diameter);
    c.boltDiameter = BvBoltSize::diameter(row.bolt_diameter);
    c.fub = BvBoltClass::fub(row.bolt_class);
    c.alphaV = BvCulvertVerification::shearFactorAlphaV(row.bolt_class);
    const double n = c.boltsPerMetre;
    c.FtRd = 0.9 * c.fub * c.Anet / c.gammaM2;
    c.FvRd = c.alphaV * c.fub * c.Anet / c.gammaM2;
    // The seam moment counts half the bolts of a metre as carrying FtRd at lever arm a. For
    // example, n = 4, FtRd = 100 kN and a = 0.05 m give MbRd = 2·100·0.05 = 10 kN·m/m.
    c.MbRd = n / 2.0 * c.FtRd * c.leverArm;
    const std::pair<double, double> alphaK = BvBoltLayout::bearingAlphaK(row.profile, row.bolts_per_m);
    c.alphaB = alphaK.first;
    c.k1 = alphaK.second;
    // The K200 seam has oversized holes: its bearing resistance is reduced to 0.8.
    const double holeFactor = row.profile == BvProfileType::K200 ? 0.8 : 1.0;
    c.FbRd = c.k1 * c.alphaB * c.fu * c.boltDiameter * c.thickness / c.gammaM2 * holeFactor;
    // n times the weaker per-bolt value of plate bearing and bolt shear. A row with no bolts gets
    // 0, and V6 is then reported as not resisted.
    c.FvRdMin = std::min(n * c.FbRd, n * c.FvRd);

    // With Wel zero the shape factor keeps its default 1. Otherwise Wpl/Wel is capped at 1.5, so
    // 1.2 stays 1.2 and 1.8 becomes 1.5.
    if (c.Wel > 0.0)
        c.shapeFactor = std::min(1.5, c.Wpl / c.Wel);
    // evaluate and evaluatePoint skip a row without plasticValid, and runBucklingChain refuses to
    // start on it.
    if (c.A > 0.0 && c.fy > 0.0)
    {
        c.Nu = c.fy / c.gammaM0 * c.A;
        c.plasticValid = true;
    }
}

// Smallest Young's modulus of the soil layers above the laying plane (row 0); NaN without a
// layer or when a layer's modulus is NaN.
double smallestLayerModulus(const std::vector<BvSoilMaterial>& soil)
{
    double eMin = std::numeric_limits<double>::quiet_NaN();
    // With fewer than two rows the loop never runs and NaN is returned, which runBucklingChain
    // treats as having no soil.
    for (size_t i = 1; i < soil.size(); ++i)
    {
        // The first layer seeds the minimum. Afterwards a NaN modulus replaces it and the next
        // test ends the scan, so a single NaN layer makes the result NaN rather than being
        // skipped.
        if (i == 1 || std::isnan(soil[i].E) || soil[i].E < eMin)
            eMin = soil[i].E;
        if (std::isnan(eMin))
            break;
    }
    return eMin;
}

// The buckling chain of the buried sheet: elastic critical force from the soil's bedding, its
// reduction omega, slenderness and chi. Stops at the first value that cannot be formed, leaving
// bucklingValid false and the values already found in the record.
void runBucklingChain(const BvProductData& row, const BvDocumentData& document, double topRadius,
                      BvSectionCapacities& c)
{
    c.topRadius = topRadius;
    // Radius and cover are stored before the guard, so the detail shows them even when the chain
    // stops here.
    c.coverHeight = row.soil_height + document.topLayersTotalHeight();
    const double eMin = smallestLayerModulus(document.soilMaterials());
    // A top radius of 0, which evaluate passes for a row without an entry, stops the chain here
    // with bucklingValid false. V2 and V3 then stay uncomputed.
    if (!c.plasticValid || !finitePositive(c.topRadius) || !std::isfinite(c.coverHeight) ||
        !finitePositive(eMin) || !finitePositive(c.gammaMsoil) || !finitePositive(c.E) ||
        !finitePositive(c.I) || !finitePositive(c.Nu))
        return;

    const double R = c.topRadius;
    const double Esd = eMin / c.gammaMsoil;
    c.soilModulus = Esd;
    // Cover 2 m over R = 4 m gives rho = 0.5 and f1 = 1 - (1/1.5)² ≈ 0.556. A zero cover gives f1
    // = 0 and the chain stops.
    const double rho = c.coverHeight / R;
    const double f1 = 1.0 - std::pow(1.0 / (rho + 1.0), 2.0);
    // The negated comparisons here and below also stop on NaN, which a plain f1 <= 0 would let
    // through.
    if (!(f1 > 0.0))
        return;
    const double stiffnessRatio = c.E * c.I / (f1 * Esd * R * R * R);
    const double muCr = std::pow(1.22 + 1.95 * std::pow(stiffnessRatio, 0.25), 2.0) / std::sqrt(f1);
    if (!(muCr > 0.0))
        return;
    // The sqrt(rho) factor is capped at 1 from rho = 1 upward; with rho = 0.5 it is about 0.707.
    c.NcrEl = std::min(1.0, std::sqrt(std::max(0.0, rho))) * (3.0 / muCr) * std::sqrt(c.E * Esd * c.I / R);
    if (!(c.NcrEl > 0.0))
        return;
    c.omega = BvCulvertVerification::criticalForceReduction(c.NcrEl, c.Nu);
    c.Ncr = c.Nu * c.omega;
    c.lambdaBar = std::sqrt(c.A * c.fy / c.NcrEl);
    const std::optional<double> chi = BvCulvertVerification::bucklingFactorCurveC(c.lambdaBar);
    if (!chi)
        return;
    c.chi = *chi;
    // bucklingValid becomes true only here, so every earlier return keeps it false while leaving
    // the values already found.
    c.bucklingValid = c.Ncr > 0.0 && c.chi > 0.0;
}

void copyCapacities(const BvSectionCapacities& c, BvVerificationDetail& d)
{
    d.bucklingValid = c.bucklingValid;
    d.A = c.A;
    d.Wel = c.Wel;
    d.Wpl = c.Wpl;
    d.thickness = c.thickness;
    d.fy = c.fy;
    d.fu = c.fu;
    d.E = c.E;
    d.gammaM0 = c.gammaM0;
    d.gammaM1 = c.gammaM1;
    d.gammaM2 = c.gammaM2;
    d.Nu = c.Nu;
    d.Ncr = c.Ncr;
    d.NcrEl = c.NcrEl;
    d.omega = c.omega;
    d.chi = c.chi;
    d.lambdaBar = c.lambdaBar;
    d.shapeFactor = c.shapeFactor;
    d.topRadius = c.topRadius;
    d.coverHeight = c.coverHeight;
    d.soilModulus = c.soilModulus;
    d.gammaMsoil = c.gammaMsoil;
    d.leverArm = c.leverArm;
    d.boltsPerMetre = c.boltsPerMetre;
    d.fub = c.fub;
    d.Anet = c.Anet;
    d.boltDiameter = c.boltDiameter;
    d.alphaB = c.alphaB;
    d.k1 = c.k1;
    d.FtRd = c.FtRd;
    d.MbRd = c.MbRd;
    d.FvRd = c.FvRd;
    d.FbRd = c.FbRd;
    d.FvRdMin = c.FvRdMin;
    d.alphaV = c.alphaV;
}
} // namespace

bool BvCulvertVerification::isServiceability(const BvDocumentData& document)
{
    // Any other value of either factor, NaN included, selects ULS.
    return std::fabs(document.gammaSelfWeight() - 1.0) <= 1e-9 &&
           std::fabs(document.gammaGeneric() - 1.0) <= 1e-9;
}

bool BvCulvertVerification::isCheckActive(int check, bool sls)
{
    if (check < V1 || check > Envelope)
        return false;
    if (check == Envelope)
        return true;
    // V1 is active only in SLS and V2 to V7 only in ULS; the envelope is active in both.
    return check == V1 ? sls : !sls;
}

BvSectionCapacities BvCulvertVerification::capacities(int productIndex, const BvDocumentData& document,
                                                      double topRadius)
{
    BvSectionCapacities c;
    if (productIndex < 0 || static_cast<size_t>(productIndex) >= document.products().size())
        return c;
    const BvProductData& row = document.products()[static_cast<size_t>(productIndex)];
    try
    {
        fillSectionAndSeam(row, document, c);
        // The order matters: the buckling chain reads plasticValid, Nu, E and I, which
        // fillSectionAndSeam has just set.
        runBucklingChain(row, document, topRadius, c);
    }
    catch (const std::exception&)
    {
        // A row with an enumeration outside its table has no capacities; the callers run from
        // result-display slots, where an exception must not escape.
        return BvSectionCapacities();
    }
    return c;
}

std::uint8_t BvCulvertVerification::usageFactors(const BvSectionCapacities& c, double N, double M,
                                                 double sigma, bool sls, UsageFactors& usage,
                                                 BvVerificationDetail* detail)
{
    UsageFactors v{};
    std::array<bool, Count> resisted{}; // the check's resistances are positive and finite
    // A NaN axial force stays NaN here, so that no compression check reads it as "no demand".
    const double NEd = N < 0.0 ? -N : (std::isnan(N) ? N : 0.0);
    // The seam checks V6 and V7 use the magnitude of N, so tension and compression load the bolts
    // alike. V2 and V3 see only compression, through NEd.
    const double absN = std::fabs(N);
    const double absM = std::fabs(M);
    const double a = c.leverArm;
    const int n = c.boltsPerMetre;

    const double sigmaLim = c.fy > 0.0 ? quotient(c.fy, c.gammaM0) : 0.0;
    v[V1] = quotient(sigma, sigmaLim);
    resisted[V1] = finitePositive(sigmaLim);

    if (c.bucklingValid && c.Ncr > 0.0)
    {
        v[V2] = NEd / c.Ncr;
        resisted[V2] = std::isfinite(c.Ncr);
    }

    double NbRd = 0.0;
    double MplRd = 0.0;
    double kyy = 0.0;
    const double w = c.shapeFactor;
    if (c.bucklingValid && c.NcrEl > 0.0 && c.Wpl > 0.0 && c.chi > 0.0 && w > 0.0)
    {
        // EN 1993-1-1 eq. 6.61 with chi_LT = 1; k_yy of Annex A with C_my = C_mLT = 1.
        const double lambda = c.lambdaBar;
        const double nPl = quotient(NEd, c.A * c.fy / c.gammaM1);
        // With no compression nPl is 0 and Cyy is 1; otherwise Cyy moves with both the slenderness
        // and the axial share nPl.
        const double Cyy = 1.0 + (w - 1.0) * (2.0 - (1.6 / w) * lambda * (lambda + 1.0)) * nPl;
        // D shrinks as chi·NEd approaches NcrEl. At or past that point D is 1e-9 or less, and kyy
        // is set to 1e6 instead of dividing, which drives V3 far above 1.
        const double D = std::max(1.0 / w, Cyy) * (1.0 - c.chi * NEd / c.NcrEl);
        kyy = D > 1e-9 ? 1.0 / D : 1e6;
        NbRd = c.chi * c.fy * c.A / c.gammaM1;
        MplRd = c.fy * c.Wpl / c.gammaM1;
        // For example, kyy = 1.2, |M|/MplRd = 0.5 and NEd/NbRd = 0.3 give V3 = 0.9.
        v[V3] = kyy * quotient(absM, MplRd) + quotient(NEd, NbRd);
        resisted[V3] = finitePositive(NbRd) && finitePositive(MplRd);
    }

    v[V4] = quotient(absM, c.MbRd);
    resisted[V4] = finitePositive(c.MbRd);

    const bool seamLevers = finitePositive(a) && n > 0;
    // M = 10 kN·m/m, n = 4 and a = 0.05 m give FtEd = 2·10/(4·0.05) = 100 kN. Without a lever arm
    // or bolts, FtEd is 0 and V5 is unresisted.
    const double FtEd = a > 0.0 && n > 0 ? 2.0 * absM / (n * a) : 0.0;
    v[V5] = quotient(FtEd, c.FtRd);
    resisted[V5] = seamLevers && finitePositive(c.FtRd);

    v[V6] = quotient(absN, c.FvRdMin);
    resisted[V6] = finitePositive(c.FvRdMin);

    const double FvEd = n >= 1 ? absN / n : 0.0;
    v[V7] = quotient(FtEd, 1.4 * c.FtRd) + quotient(FvEd, c.FvRd);
    resisted[V7] = seamLevers && finitePositive(c.FtRd) && finitePositive(c.FvRd);

    std::uint8_t computed = 0;
    bool allActiveComputed = true;
    // Inactive checks are zeroed before the envelope is formed, so they cannot raise it, and they
    // never clear allActiveComputed.
    for (int check = V1; check <= V7; ++check)
    {
        if (!isCheckActive(check, sls))
        {
            v[check] = 0.0;
            continue;
        }
        if (resisted[check] && std::isfinite(v[check]))
            computed |= bit(check);
        else
            allActiveComputed = false;
    }
    // Starting from max(0, V1) keeps the envelope non-negative. A NaN check fails every >
    // comparison and never becomes the envelope, but it still withholds the envelope bit.
    double envelope = v[V1] > 0.0 ? v[V1] : 0.0;
    for (int check = V2; check <= V7; ++check)
        if (v[check] > envelope)
            envelope = v[check];
    v[Envelope] = envelope;
    if (allActiveComputed)
        computed |= bit(Envelope);
    usage = v;

    // evaluatePoint passes a detail; the node loop of evaluate does not.
    if (detail)
    {
        copyCapacities(c, *detail);
        detail->sls = sls;
        detail->N = N;
        detail->M = M;
        detail->sigma = sigma;
        detail->NEd = NEd;
        detail->sigmaLim = sigmaLim;
        detail->NbRd = NbRd;
        detail->MplRd = MplRd;
        detail->kyy = kyy;
        detail->FtEd = FtEd;
        detail->FvEd = FvEd;
        detail->usage = v;
    }
    return computed;
}

void BvCulvertVerification::evaluate(const BvMesh& mesh, const BvHistoryRecord& record,
                                     const BvDocumentData& document, const std::vector<double>& topRadii,
                                     std::vector<UsageFactors>& usage, std::vector<bool>& valid,
                                     std::vector<std::uint8_t>* computed)
{
    // topRadii is indexed by product row. A row without an entry gets radius 0, so its buckling
    // checks stay uncomputed.
    const CapacitySource source = [&document, &topRadii](int productIndex)
    {
        const bool known = productIndex >= 0 && static_cast<size_t>(productIndex) < topRadii.size();
        return capacities(productIndex, document, known ? topRadii[static_cast<size_t>(productIndex)] : 0.0);
    };
    evaluate(mesh, record, isServiceability(document), source, usage, valid, computed);
}

void BvCulvertVerification::evaluate(const BvMesh& mesh, const BvHistoryRecord& record, bool sls,
                                     const CapacitySource& capacities, std::vector<UsageFactors>& usage,
                                     std::vector<bool>& valid, std::vector<std::uint8_t>* computed)
{
    const size_t n = mesh.nodes.size();
    // The outputs are reset before any early return, so a record of the wrong size leaves every
    // node invalid instead of keeping earlier values.
    usage.assign(n, UsageFactors{});
    valid.assign(n, false);
    if (computed)
        computed->assign(n, 0);
    // Beam forces hold three values per node; N is the first and M the second.
    if (record.hasBeamForces.size() != n || record.beamForces.size() != 3 * n)
        return;

    const std::vector<int> products = nodeProducts(mesh);
    // When either stress array has the wrong size, every node falls back to the section formula
    // below.
    const bool stressUsable = record.hasBeamStress.size() == n && record.beamStress.size() == 3 * n;
    std::unordered_map<int, BvSectionCapacities> cache;
    for (size_t i = 0; i < n; ++i)
    {
        const int product = products[i];
        if (product < 0 || !record.hasBeamForces[i])
            continue;
        // Capacities are cached per product, so the source runs at most once per product, even
        // when it returns a record without plastic capacities.
        auto found = cache.find(product);
        if (found == cache.end())
            found = cache.emplace(product, capacities(product)).first;
        const BvSectionCapacities& c = found->second;
        if (!c.plasticValid)
            continue;
        const double N = record.beamForces[3 * i];
        const double M = record.beamForces[3 * i + 1];
        // The third stress value is used when present. Otherwise the section formula applies: M =
        // 1 kN·m/m on Wel = 1e-5 m³/m plus N = 100 kN/m on A = 0.005 m²/m give 1e8 + 2e7 = 1.2e8
        // Pa.
        const double sigma = stressUsable && record.hasBeamStress[i]
                                 ? record.beamStress[3 * i + 2]
                                 : quotient(std::fabs(M), c.Wel) + quotient(std::fabs(N), c.A);
        const std::uint8_t mask = usageFactors(c, N, M, sigma, sls, usage[i]);
        valid[i] = true;
        if (computed)
            (*computed)[i] = mask;
    }
}

bool BvCulvertVerification::evaluatePoint(int productIndex, double N, double M, double sigma,
                                          const BvDocumentData& document, double topRadius,
                                          BvVerificationDetail& detail)
{
    // Resetting first keeps a false return from carrying values of an earlier call.
    detail = BvVerificationDetail();
    const BvSectionCapacities c = capacities(productIndex, document, topRadius);
    if (!c.plasticValid)
        return false;
    UsageFactors usage{};
    usageFactors(c, N, M, sigma, isServiceability(document), usage, &detail);
    return true;
}

std::vector<int> BvCulvertVerification::nodeProducts(const BvMesh& mesh)
{
    const size_t n = mesh.nodes.size();
    std::vector<int> products(n, -1);
    for (const auto& entry : mesh.elements)
    {
        const BvElement* element = entry.second.get();
        // Only elements flagged SteelRegion and holding a product row count. At a shared node, a
        // later element overwrites an earlier one.
        if (!element || !(element->flags & BvElement::SteelRegion) || element->productIndex < 0)
            continue;
        for (const boost::shared_ptr<BvNode>& node : element->nodes)
            if (node && node->id >= 0 && static_cast<size_t>(node->id) < n)
                products[static_cast<size_t>(node->id)] = element->productIndex;
    }
    return products;
}

double BvCulvertVerification::shearFactorAlphaV(int boltClass)
{
    // Any class other than Class10_9 gets 0.6.
    return boltClass == BvBoltClass::Class10_9 ? 0.5 : 0.6;
}

std::optional<double> BvCulvertVerification::bucklingFactorCurveC(double lambdaBar)
{
    // lambdaBar = 1 gives phi = 0.5·(1 + 0.49·0.8 + 1) = 1.196, root ≈ 0.430 and chi = 1/(1.196 +
    // 0.656) ≈ 0.540. At lambdaBar = 0.2, phi is 0.52 and chi is exactly 1.
    const double phi = 0.5 * (1.0 + 0.49 * (lambdaBar - 0.2) + lambdaBar * lambdaBar);
    const double root = phi * phi - lambdaBar * lambdaBar;
    // Written negated, so a NaN slenderness also returns nothing.
    if (!(root >= 0.0))
        return std::nullopt;
    const double denominator = phi + std::sqrt(root);
    // Below 0.2 the formula exceeds 1: lambdaBar 0 gives 1/0.902 ≈ 1.11, which min caps to 1.
    return denominator > 0.0 ? std::min(1.0, 1.0 / denominator) : 1.0;
}

double BvCulvertVerification::criticalForceReduction(double NcrEl, double Nu)
{
    const double r = NcrEl / Nu;
    // Both branches give 0.5 at r = 0.5, so omega is continuous. NcrEl = 3 and Nu = 4 give r =
    // 0.75 and omega = 1 - 0.25·4/3 ≈ 0.667. runBucklingChain calls this only with Nu positive.
    return r <= 0.5 ? r : 1.0 - 0.25 * Nu / NcrEl;
}
