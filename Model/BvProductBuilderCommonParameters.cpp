// The parameter stage of every product builder: the row copy, the catalogue row, the checks.
#include "BvProductBuilderCommon.h"

#include "BvConfigurationLayout.h"
#include "BvConfigurationReader.h"
#include "BvException.h"
#include "BvGeometryUtils.h"
#include "BvPresetCatalog.h"
#include "BvProductBuilderPrivate.h"
#include "BvStringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
const double degreesToRadians = 3.141592653589793 / 180.0;

// A list length compared with a plate count that may be negative.
bool hasLength(const std::vector<int>& list, int count)
{
    return count >= 0 && list.size() == static_cast<size_t>(count);
}

void readOptional(const BvConfigurationReader& reader, const rapidjson::Value& configuration, const char* key,
                  double* field, double divisor = 1.0)
{
    if (field)
        *field = reader.readDouble(configuration, key) / divisor;
}
} // namespace

void BvProductBuilderCommon::setParameters(const BvProductData& row)
{
    // Only this call's corrections count: a flag kept from an earlier row would make callers write an
    // unchanged row back after every later failure.
    d->corrected = false;
    d->row = row;
    const int64_t index = row.product_index;
    d->productIndex = index >= 0 && index <= std::numeric_limits<int>::max() ? static_cast<int>(index) : -1;
    d->soilHeight = row.soil_height;
    d->slopeRight = row.soil_slope_right;
    d->slopeLeft = row.soil_slope_left;
    d->widthRight = row.soil_width_right;
    d->widthLeft = row.soil_width_left;
    d->levelY = row.level_y;
    d->layingPlaneAngleRight = row.rightAngle;
    d->layingPlaneAngleLeft = row.leftAngle;
    getParameters();
    validateParameters();
    fitArcs();
}

void BvProductBuilderCommon::getParameters()
{
    const rapidjson::Value& rows = BvPresetCatalog::get(catalogueName(), className())->document();
    // The 64-bit index is compared before any narrowing: 2^32 + 1 must not select row 1.
    const int64_t index = d->row.product_index;
    if (!rows.IsArray() || index < 0 || static_cast<uint64_t>(index) >= rows.Size())
        refuse(std::string("Index out of range for ") + configurationWord() + " configurations.",
               "getParameters");

    BvConfigurationLayout layout;
    configurationLayout(layout);
    readConfiguration(BvConfigurationReader(configurationWord(), sourceFile()),
                      rows[static_cast<rapidjson::SizeType>(index)], layout);

    d->minMeshSize = std::min(d->fineMeshSize, d->soilMeshSize);
    // A zero count is refused by the checks; no infinity is left behind meanwhile.
    d->intervalLength = d->intervalCount != 0 ? d->developedLength / d->intervalCount : 0.0;
    deriveGroupValues();
    if (layout.reverseLists)
    {
        std::reverse(d->plateIntervals1.begin(), d->plateIntervals1.end());
        std::reverse(d->plateIntervals2.begin(), d->plateIntervals2.end());
        if (layout.offsetIntervals)
            std::reverse(layout.offsetIntervals->begin(), layout.offsetIntervals->end());
    }
}

void BvProductBuilderCommon::readConfiguration(const BvConfigurationReader& reader,
                                               const rapidjson::Value& configuration,
                                               const BvConfigurationLayout& layout)
{
    // One reading order for every group: the first missing key is named.
    d->span = reader.readDouble(configuration, "Luce max");
    readOptional(reader, configuration, "Luce app", layout.baseSpan);
    readOptional(reader, configuration, "Freccia tot", layout.rise);
    readOptional(reader, configuration, "Freccia sup", layout.upperRise);
    d->area = reader.readDouble(configuration, "Area");
    d->developedLength = reader.readDouble(configuration, "Sviluppo");
    readOptional(reader, configuration, "Step h", layout.stepHeight);
    d->intervalCount = reader.readInt(configuration, "Intervalli totali");
    d->plateCount = reader.readInt(configuration, "Piastre totali");
    d->plateIntervals1 = reader.readIntArray(configuration, "Intervalli-piastra-1");
    d->plateIntervals2 = reader.readIntArray(configuration, "Intervalli-piastra-2");
    if (layout.offsetIntervals)
        *layout.offsetIntervals = reader.readIntArray(configuration, "Intervalli-offset-long");
    d->topRadius = reader.readDouble(configuration, "Rt") / 1000.0;
    topRadius = d->topRadius;
    span = d->span;
    d->topAngle = reader.readDouble(configuration, "at");
    readOptional(reader, configuration, "Rc", layout.cornerRadius, 1000.0);
    readOptional(reader, configuration, "ac", layout.cornerAngle);
    readOptional(reader, configuration, "Rb", layout.bottomRadius, 1000.0);
    readOptional(reader, configuration, "ab", layout.bottomAngle);
    readOptional(reader, configuration, "Rf", layout.footRadius, 1000.0);
    readOptional(reader, configuration, "af", layout.footAngle);
    readOptional(reader, configuration, "x1", layout.footX1, 1000.0);
    readOptional(reader, configuration, "x2", layout.footX2, 1000.0);
    readOptional(reader, configuration, "Sovrap-long", layout.longOverlap, 1000.0);
}

void BvProductBuilderCommon::validateParameters()
{
    BvProductBuilderPrivate& p = *d;
    // Negated comparisons, so that NaN fails; the minimum alone would hide a NaN soil size.
    if (!(std::isfinite(p.fineMeshSize) && p.fineMeshSize > 0.0 && std::isfinite(p.soilMeshSize) &&
          p.soilMeshSize > 0.0))
        refuse("Mesh size must be strictly positive", "validateParameters");
    if (!hasLength(p.plateIntervals1, p.plateCount))
        refuse("Length of Intervalli-piastra-1 must be equal to Piastre totali", "validateParameters");
    if (p.plateIntervals2.empty())
        p.plateIntervals2 = p.plateIntervals1;
    else if (!hasLength(p.plateIntervals2, p.plateCount))
        refuse("Length of Intervalli-piastra-2 must be either zero or equal to Piastre totali",
               "validateParameters");
    BvConfigurationLayout layout;
    configurationLayout(layout);
    if (layout.offsetIntervals && !hasLength(*layout.offsetIntervals, p.plateCount))
        refuse("Length of Intervalli-offset-long must be equal to Piastre totali", "validateParameters");
    checkCatalogueValues(layout);
    checkGroupValues();

    // The sheet is laid in plates of whole intervals and each plate is cut into beams no longer than
    // the fine mesh size, so up to the plate interval every plate gets at least one beam per
    // interval: on the catalogue's tightest arcs (0.5 m corners, 0.235 m intervals; the C rings cap
    // their beams at 20 degrees themselves) a beam spans at most 27 degrees. Beyond it the arcs turn into
    // polygons (one chord per plate in the end), and the ground-surface search, which looks half the fine
    // mesh size off the surface, reaches the flanks, the sheet and the layers below.
    if (!(p.fineMeshSize <= p.intervalLength))
        refuse(BvStringUtils::concat("Fine mesh size ", p.fineMeshSize,
                                     " m is too coarse to follow this product: at most its plate interval, ",
                                     p.intervalLength, " m"),
               "validateParameters");

    // The thinnest soil that holds one layer of elements. A NaN soil value is repaired like a small one.
    const double L = std::max(p.minMeshSize, 4.0 * p.lapOffsetUnit);
    const char* const fitText = " m (to fit at least one layer of mesh)";
    if (!(p.soilHeight >= L))
        correctAndRefuse(p.row.soil_height, L, BvStringUtils::concat("Soil height must be > ", L, fitText));
    if (!(p.slopeRight > -90.0 && p.slopeRight < 90.0))
        correctAndRefuse(p.row.soil_slope_right, 0.0,
                         "Soil slope (right) must be between -90 and 90 degrees");
    if (!(p.slopeLeft > -90.0 && p.slopeLeft < 90.0))
        correctAndRefuse(p.row.soil_slope_left, 0.0, "Soil slope (left) must be between -90 and 90 degrees");
    if (!(p.widthRight >= L))
        correctAndRefuse(p.row.soil_width_right, L,
                         BvStringUtils::concat("Soil width (right) must be > ", L, fitText));
    if (!(p.widthLeft >= L))
        correctAndRefuse(p.row.soil_width_left, L,
                         BvStringUtils::concat("Soil width (left) must be > ", L, fitText));

    // The build runs on the GUI thread: refuse work without bound (a tiny mesh size, a huge block).
    double soilLeft = 0.0, soilRight = 0.0, bottom = 0.0, top = 0.0, structureLeft = 0.0,
           structureRight = 0.0;
    extents(soilLeft, soilRight, bottom, top, structureLeft, structureRight);
    const double elements = p.developedLength / p.minMeshSize +
                            (soilRight - soilLeft) * (top - bottom) / (p.soilMeshSize * p.soilMeshSize);
    if (!(elements <= maxEstimatedElements))
        refuse(BvStringUtils::concat("Mesh too fine for this product (more than ", maxEstimatedElements,
                                     " elements)"),
               "validateParameters");
}

void BvProductBuilderCommon::checkCatalogueValues(const BvConfigurationLayout& layout) const
{
    // The build divides by these and takes asin of their ratios.
    auto positive = [this](const char* key, const double* value)
    {
        if (value && !(*value > 0.0))
            invalidValue(key);
    };
    positive("Luce max", &d->span);
    positive("Luce app", layout.baseSpan);
    positive("Freccia tot", layout.rise);
    positive("Sviluppo", &d->developedLength);
    if (d->intervalCount <= 0)
        invalidValue("Intervalli totali");
    // A zero-interval plate has no angle, and a list of them sums to zero.
    auto allPositive = [](const std::vector<int>& list)
    { return std::all_of(list.begin(), list.end(), [](int n) { return n > 0; }); };
    if (!allPositive(d->plateIntervals1))
        invalidValue("Intervalli-piastra-1");
    if (!allPositive(d->plateIntervals2))
        invalidValue("Intervalli-piastra-2");
    if (layout.offsetIntervals && std::any_of(layout.offsetIntervals->begin(), layout.offsetIntervals->end(),
                                              [](int n) { return n < 0; }))
        invalidValue("Intervalli-offset-long");
    positive("Rt", &d->topRadius);
    positive("Rc", layout.cornerRadius);
    positive("Rb", layout.bottomRadius);
    positive("Rf", layout.footRadius);
}

void BvProductBuilderCommon::invalidValue(const char* key) const
{
    refuse(std::string("Invalid parameter value in ") + configurationWord() + " configuration: " + key,
           "validateParameters");
}

void BvProductBuilderCommon::fitConcreteCorner(double rc, double rt, double width, double dropC, double top,
                                               double limitDeg, double x1, double x2, double& a1,
                                               double& a2) const
{
    const std::pair<double, double> fit =
        BvGeometryUtils::fitArcAngles(rc, rt, width, dropC, top, limitDeg, x1, x2, false);
    a1 = fit.first;
    a2 = fit.second;
    // The fit answers its best iterate even when it misses: measure the legs it gives.
    const double c = a1 * degreesToRadians;
    const double t = a2 * degreesToRadians;
    const double p1x = rc - width / 2.0 + rc * std::cos(c);
    const double p1y = top - dropC + rc * std::sin(c);
    const double p2x = rt * std::cos(t);
    const double p2y = top - rt + rt * std::sin(t);
    const double residual = std::hypot(p2x - p1x - x1, p2y - p1y - x2);
    const double bound = 180.0 - limitDeg;
    if (!(residual < (x1 + x2) * 5e-5) || !(a1 > bound && a1 < 180.0) || !(a2 > 90.0 && a2 < bound))
        refuse(std::string("Concrete corner does not fit x1 and x2 in ") + configurationWord() +
                   " configuration.",
               "setParameters");
}

void BvProductBuilderCommon::refuse(const std::string& message, const char* function) const
{
    throw BvException(message, sourceFile(), __LINE__, function);
}

void BvProductBuilderCommon::correctAndRefuse(double& rowField, double value, const std::string& message)
{
    rowField = value;
    d->corrected = true;
    refuse(message, "validateParameters");
}
