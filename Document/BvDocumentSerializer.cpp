#include "BvDocumentSerializer.h"

#include "BvBoltClass.h"
#include "BvBoltSize.h"
#include "BvProductType.h"
#include "BvProfileType.h"
#include "BvSteelGrade.h"
#include "BvThicknessType.h"
#include "BvTrafficLoadScheme.h"

#include "BvSaveFile.h"

#include <QString>
#include <cmath>
#include <fstream>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <stdexcept>

using rapidjson::Value;
using Allocator = rapidjson::Document::AllocatorType;

namespace
{
const char* const writeFailed = "BvDocumentSerializer::write: stream write failed";

// Builds one JSON object member by member, in call order. Keys are string literals and are not
// copied; string values are.
class ObjectBuilder
{
public:
    explicit ObjectBuilder(Allocator& allocator) : m_object(rapidjson::kObjectType), m_allocator(allocator) {}

    // JSON has no form for NaN or infinity; such a value fails the write instead of leaving an
    // unreadable file behind.
    ObjectBuilder& number(const char* key, double value)
    {
        if (!std::isfinite(value))
            throw std::runtime_error(std::string("BvDocumentSerializer::write: \"") + key +
                                     "\" is not a finite number");
        return member(key, Value(value));
    }
    ObjectBuilder& integer(const char* key, int64_t value) { return member(key, Value(value)); }
    ObjectBuilder& boolean(const char* key, bool value) { return member(key, Value(value)); }
    // A text the reader would refuse is not written either, so every saved document opens again.
    ObjectBuilder& string(const char* key, const std::string& text)
    {
        if (text.size() > BvDocumentSerializer::maxTextBytes)
            throw std::runtime_error(
                std::string("BvDocumentSerializer::write: \"") + key + "\" holds a text of " +
                std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(BvDocumentSerializer::maxTextBytes) + " a document may hold");
        return member(key, Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), m_allocator));
    }
    ObjectBuilder& member(const char* key, Value&& value)
    {
        m_object.AddMember(rapidjson::StringRef(key), value, m_allocator);
        return *this;
    }
    Value take() { return std::move(m_object); }

private:
    Value m_object;
    Allocator& m_allocator;
};

// A table the reader would refuse is not written either.
template <typename Row, typename MakeObject>
Value arrayOf(const char* key, std::size_t limit, const std::vector<Row>& rows, Allocator& allocator,
              MakeObject makeObject)
{
    if (rows.size() > limit)
        throw std::runtime_error(std::string("BvDocumentSerializer::write: \"") + key + "\" has " +
                                 std::to_string(rows.size()) + " rows, more than the " +
                                 std::to_string(limit) + " a document may hold");
    Value array(rapidjson::kArrayType);
    array.Reserve(static_cast<rapidjson::SizeType>(rows.size()), allocator);
    for (const Row& row : rows)
        array.PushBack(makeObject(row), allocator);
    return array;
}

Value productObject(const BvProductData& row, Allocator& allocator)
{
    return ObjectBuilder(allocator)
        .string("profile", BvProfileType::toString(row.profile))
        .string("thickness", BvThicknessType::toString(row.thickness))
        .string("category", BvProductType::toString(row.category))
        .integer("product_index", row.product_index)
        .string("steel_grade", BvSteelGrade::toString(row.steel_grade))
        .integer("bolts_per_m", row.bolts_per_m)
        .string("bolt_diameter", BvBoltSize::toString(row.bolt_diameter))
        .string("bolt_class", BvBoltClass::toString(row.bolt_class))
        .number("soil_height", row.soil_height)
        .number("soil_slope_left", row.soil_slope_left)
        .number("soil_slope_right", row.soil_slope_right)
        .number("soil_width_left", row.soil_width_left)
        .number("soil_width_right", row.soil_width_right)
        .number("level_y", row.level_y)
        .take();
}

Value soilObject(const BvSoilMaterial& row, Allocator& allocator)
{
    return ObjectBuilder(allocator)
        .string("name", row.name)
        .number("E", row.E)
        .number("poisson", row.poisson)
        .number("rho", row.rho)
        .number("c", row.c)
        .number("phi", row.phi)
        .number("psi", row.psi)
        .take();
}

Value topLayerObject(const BvTopLayer& layer, Allocator& allocator)
{
    return ObjectBuilder(allocator)
        .string("name", layer.name)
        .number("height", layer.height)
        .number("E", layer.E)
        .number("poisson", layer.poisson)
        .number("rho", layer.rho)
        .take();
}

Value trafficObject(const BvDocumentContents& contents, Allocator& allocator)
{
    const BvRailwaySWParams& railway = contents.railwaySWParams;
    const BvRoadLoadParams& road = contents.roadLoadParams;
    Value alphaQ(rapidjson::kArrayType);
    for (double factor : road.alphaQ)
    {
        if (!std::isfinite(factor))
            throw std::runtime_error("BvDocumentSerializer::write: \"alphaQ\" is not a finite number");
        alphaQ.PushBack(factor, allocator);
    }
    return ObjectBuilder(allocator)
        .string("scheme", BvTrafficLoadScheme::toString(contents.trafficScheme))
        .member("railway_sw", ObjectBuilder(allocator)
                                  .number("alpha", railway.alpha)
                                  .string("phi_type", railway.phi_type == 1 ? "Phi3" : "Phi2")
                                  .number("phi", railway.phi)
                                  .number("x0", railway.x0)
                                  .number("slipper_length", railway.slipper_length)
                                  .take())
        .member("road", ObjectBuilder(allocator)
                            .integer("n_lanes", road.n_lanes)
                            .member("alphaQ", std::move(alphaQ))
                            .number("alphaq", road.alphaq)
                            .number("x0", road.x0)
                            .take())
        .take();
}

Value modelObject(const BvDocumentContents& contents, Allocator& allocator)
{
    const BvGenericDistributedLoad& distributed = contents.distributedLoad;
    const BvGenericLineLoad& lineLoad = contents.lineLoad;
    const BvAnalysisSettings& analysis = contents.analysisSettings;
    auto product = [&](const BvProductData& row) { return productObject(row, allocator); };
    auto soil = [&](const BvSoilMaterial& row) { return soilObject(row, allocator); };
    auto topLayer = [&](const BvTopLayer& layer) { return topLayerObject(layer, allocator); };
    auto profilePoint = [&](const BvDistributedProfilePoint& point)
    { return ObjectBuilder(allocator).number("x", point.x).number("sigma", point.sigma).take(); };
    auto lineLoadPoint = [&](const BvLineLoadPoint& point)
    {
        return ObjectBuilder(allocator)
            .number("x", point.x)
            .number("P", point.P)
            .number("width", point.width)
            .take();
    };

    return ObjectBuilder(allocator)
        .member("products",
                arrayOf("products", BvDocumentSerializer::maxProducts, contents.products, allocator, product))
        .member("soil_layers", arrayOf("soil_layers", BvDocumentSerializer::maxSoilRows,
                                       contents.soilMaterials, allocator, soil))
        .member("top_layers", arrayOf("top_layers", BvDocumentSerializer::maxTopLayers, contents.topLayers,
                                      allocator, topLayer))
        .member("mesh", ObjectBuilder(allocator)
                            .number("size_fine", contents.meshSizeFine)
                            .number("size_soil", contents.meshSizeSoil)
                            .take())
        .member("self_weight", ObjectBuilder(allocator)
                                   .boolean("enabled", contents.selfWeight)
                                   .number("gamma", contents.gammaSelfWeight)
                                   .take())
        .number("gamma_generic", contents.gammaGeneric)
        .member("verification_gamma", ObjectBuilder(allocator)
                                          .number("steel", contents.gammaM0)
                                          .number("M1", contents.gammaM1)
                                          .number("M2", contents.gammaM2)
                                          .number("Msoil", contents.gammaMsoil)
                                          .take())
        .member("traffic", trafficObject(contents, allocator))
        .member("distributed_load",
                ObjectBuilder(allocator)
                    .string("name", distributed.name)
                    .integer("stage", distributed.stage)
                    .member("profile", arrayOf("profile", BvDocumentSerializer::maxLoadPoints,
                                               distributed.points, allocator, profilePoint))
                    .take())
        .member("line_load", ObjectBuilder(allocator)
                                 .string("name", lineLoad.name)
                                 .integer("stage", lineLoad.stage)
                                 .member("points", arrayOf("points", BvDocumentSerializer::maxLoadPoints,
                                                           lineLoad.points, allocator, lineLoadPoint))
                                 .take())
        .member("analysis", ObjectBuilder(allocator)
                                .integer("max_iter", analysis.maxIter)
                                .integer("num_steps", analysis.numSteps)
                                .integer("num_initial_substeps", analysis.numInitialSubSteps)
                                .number("tol_r", analysis.tolR)
                                .number("tol_u", analysis.tolU)
                                .boolean("tie_contact", analysis.tieContact)
                                .take())
        .member("metadata", ObjectBuilder(allocator)
                                .string("customer", contents.customer)
                                .string("site", contents.site)
                                .string("project", contents.project)
                                .string("designer", contents.designer)
                                .take())
        .take();
}

// The whole document text. Everything that can fail does so here, before any output.
std::string documentText(const BvDocumentContents& contents)
{
    rapidjson::Document document(rapidjson::kObjectType);
    Allocator& allocator = document.GetAllocator();
    document.AddMember("format", "Brenvale Culvert Analysis", allocator);
    document.AddMember("schema_version", 1, allocator);
    document.AddMember("app_version", "1.0.0", allocator);
    document.AddMember("model", modelObject(contents, allocator), allocator);
    // The stored results, when there are any, follow as "results".

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    if (!document.Accept(writer))
        throw std::runtime_error("BvDocumentSerializer::write: the document could not be formatted");
    if (buffer.GetSize() > BvDocumentSerializer::maxDocumentBytes)
        throw std::runtime_error("BvDocumentSerializer::write: document is larger than 1 GiB");
    return std::string(buffer.GetString(), buffer.GetSize());
}
} // namespace

void BvDocumentSerializer::write(std::ostream& out, const BvDocumentContents& contents)
{
    const std::string text = documentText(contents);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        throw std::runtime_error(writeFailed);
}

void BvDocumentSerializer::writeFile(const std::string& path, const BvDocumentContents& contents)
{
    const std::string text = documentText(contents);
    BvSaveFile::writeWhole(QString::fromStdString(path), text.data(), static_cast<qint64>(text.size()),
                           QIODevice::Text);
}

void BvDocumentSerializer::readFile(const std::string& path, BvDocumentContents& contents)
{
    std::ifstream in(path);
    if (!in.is_open())
        throw std::runtime_error("cannot open file for reading");
    read(in, contents);
}
