#pragma once

#include "BvSectionCapacities.h"
#include "BvVerificationCheck.h"
#include "BvVerificationDetail.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class BvDocumentData;
class BvMesh;
struct BvHistoryRecord;

// The culvert checks V1 to V7 and their envelope (BvVerificationCheck): capacities of a product's
// sheet and bolted seam, usage factors (demand over capacity) of a point, and of every node of one
// analysis step. Stateless; what a product's builder knows comes in as plain values, the top
// radius R_t [m] of each product row (0 when the product has no built geometry).
class BvCulvertVerification
{
public:
    // Usage factors indexed by check id.
    using UsageFactors = std::array<double, BvVerificationCheck::Count>;
    // Capacities of a product row; evaluate asks it at most once per product per call.
    using CapacitySource = std::function<BvSectionCapacities(int productIndex)>;

    BvCulvertVerification() = delete;

    // The regime rule: SLS when the self-weight and the generic load factor both equal 1 within
    // 1e-9, else ULS.
    static bool isServiceability(const BvDocumentData& document);
    // Check 0 belongs to SLS, 1 to 6 to ULS, 7 to both; an id outside 0..7 to neither.
    static bool isCheckActive(int check, bool sls);

    // Capacities of product row productIndex with the given top radius [m]. A row that does not
    // exist, or whose enumerations have no table entry, gives the default record (plasticValid
    // false). Never throws.
    static BvSectionCapacities capacities(int productIndex, const BvDocumentData& document, double topRadius);

    // Usage factors of a point with axial force N [N/m, tension positive], moment M [N·m/m] and
    // extreme-fibre stress sigma [Pa]; checks outside the regime are 0, and so is every check
    // whose resistance is missing. Fills *detail when given. Returns the computed-check mask:
    // bit c (BvVerificationCheck::bit) when check c is active and was computed with a finite
    // value, the envelope bit when every active check was.
    static std::uint8_t usageFactors(const BvSectionCapacities& capacities, double N, double M, double sigma,
                                     bool sls, UsageFactors& usage, BvVerificationDetail* detail = nullptr);

    // Usage factors at every node of one analysis step. topRadii holds R_t per product row (a
    // missing entry counts as 0). On return usage, valid and, when given, *computed have one entry
    // per mesh node; a node is valid when it lies on a product's steel sheet with beam forces and
    // that product has plastic capacities; computed holds the mask of usageFactors (0 for an
    // invalid node). Previous contents of the outputs are replaced.
    static void evaluate(const BvMesh& mesh, const BvHistoryRecord& record, const BvDocumentData& document,
                         const std::vector<double>& topRadii, std::vector<UsageFactors>& usage,
                         std::vector<bool>& valid, std::vector<std::uint8_t>* computed = nullptr);
    // The same with the regime given and the capacities taken from a source.
    static void evaluate(const BvMesh& mesh, const BvHistoryRecord& record, bool sls,
                         const CapacitySource& capacities, std::vector<UsageFactors>& usage,
                         std::vector<bool>& valid, std::vector<std::uint8_t>* computed = nullptr);

    // One point of product productIndex with its full detail. False, with a zero detail, when the
    // product has no plastic capacities.
    static bool evaluatePoint(int productIndex, double N, double M, double sigma,
                              const BvDocumentData& document, double topRadius, BvVerificationDetail& detail);

    // Product row of every node (by node id 0..n-1): the product of the last steel-sheet element in
    // id order that holds the node, -1 for a node on none.
    static std::vector<int> nodeProducts(const BvMesh& mesh);

    // Shear factor alpha_v of EN 1993-1-8 Table 3.4 for a shear plane through the thread: 0.5 for
    // class 10.9, 0.6 for 8.8 (BvBoltClass).
    static double shearFactorAlphaV(int boltClass);
    // Flexural buckling factor chi of curve c (imperfection 0.49, plateau 0.2), at most 1;
    // nothing when Phi² - lambda² < 0.
    static std::optional<double> bucklingFactorCurveC(double lambdaBar);
    // Reduction omega of the critical force: r = NcrEl/Nu itself up to 0.5, 1 - 0.25/r above.
    static double criticalForceReduction(double NcrEl, double Nu);
};
