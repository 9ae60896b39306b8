#include "BvDocumentSerializer.h"

#include "BvBoltClass.h"
#include "BvBoltSize.h"
#include "BvProductType.h"
#include "BvProfileType.h"
#include "BvSteelGrade.h"
#include "BvThicknessType.h"
#include "BvTrafficLoadScheme.h"

#include "BvDocumentReadLimit.h"
#include "BvSaveFile.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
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

// A per-node result array, sized once: a value that is not finite becomes null, which the reader
// takes back as NaN, so results of a diverging step never stop the model from being saved.
Value resultArray(const std::vector<double>& values, Allocator& allocator)
{
    Value array(rapidjson::kArrayType);
    array.Reserve(static_cast<rapidjson::SizeType>(values.size()), allocator);
    for (double value : values)
    {
        if (std::isfinite(value))
            array.PushBack(Value(value), allocator);
        else
            array.PushBack(Value(rapidjson::kNullType), allocator);
    }
    return array;
}

template <typename Integer> Value integerArray(const std::vector<Integer>& values, Allocator& allocator)
{
    Value array(rapidjson::kArrayType);
    array.Reserve(static_cast<rapidjson::SizeType>(values.size()), allocator);
    for (Integer value : values)
        array.PushBack(Value(static_cast<int>(value)), allocator);
    return array;
}

Value stepObject(const BvHistoryRecord& record, Allocator& allocator)
{
    Value step(rapidjson::kObjectType);
    step.AddMember("stage", record.stage, allocator);
    step.AddMember("step", record.step, allocator);
    step.AddMember("lambda",
                   std::isfinite(record.lambda) ? Value(record.lambda) : Value(rapidjson::kNullType),
                   allocator);
    const auto values = [&](const char* key, const std::vector<double>& vector)
    {
        if (!vector.empty())
            step.AddMember(rapidjson::StringRef(key), resultArray(vector, allocator), allocator);
    };
    const auto flags = [&](const char* key, const std::vector<bool>& vector)
    {
        if (!vector.empty())
            step.AddMember(rapidjson::StringRef(key), integerArray(vector, allocator), allocator);
    };
    values("U", record.U);
    values("U_rel", record.U_rel);
    values("stress", record.stress);
    flags("hasStress", record.hasStress);
    values("beamForces", record.beamForces);
    flags("hasBeamForces", record.hasBeamForces);
    values("beamStress", record.beamStress);
    flags("hasBeamStress", record.hasBeamStress);
    values("interfaceTractions", record.interfaceTractions);
    flags("hasInterfaceTractions", record.hasInterfaceTractions);
    values("plasticStatus", record.plasticStatus);
    flags("hasPlasticStatus", record.hasPlasticStatus);
    values("reaction", record.reaction);
    flags("hasReaction", record.hasReaction);
    return step;
}

// About how many JSON values the reader's tree holds for the results (a member counts twice, for
// its name and its value), to tell before writing whether the file could be opened again.
std::size_t resultValueCount(const BvMeshResultsSnapshot& results)
{
    std::size_t count = 16 + 3 * results.nodeX.size();
    for (const BvMeshResultsElement& element : results.elements)
        count += 20 + element.conn.size();
    for (const BvMeshResultsInterface& face : results.interfaces)
        count += 8 + face.conn.size();
    for (const BvHistoryRecord& record : results.history)
        count += 34 + record.U.size() + record.U_rel.size() + record.stress.size() + record.hasStress.size() +
                 record.beamForces.size() + record.hasBeamForces.size() + record.beamStress.size() +
                 record.hasBeamStress.size() + record.interfaceTractions.size() +
                 record.hasInterfaceTractions.size() + record.plasticStatus.size() +
                 record.hasPlasticStatus.size() + record.reaction.size() + record.hasReaction.size();
    return count;
}

// Bytes the reader needs per tree value, with room for its pool's and stacks' overhead.
constexpr std::size_t readBytesPerValue = 20;

// A RapidJSON output stream appending to a string, so the text is made once, in the string the
// caller keeps, instead of in a buffer that is then copied.
struct StringOutput
{
    using Ch = char;
    std::string& text;
    void Put(char c) { text.push_back(c); }
    void Flush() {}
};

// reserveBytes: the expected size of the text, taken at once so that a large text is not copied
// while it grows.
std::string formatted(const rapidjson::Document& document, std::size_t reserveBytes)
{
    std::string text;
    text.reserve(reserveBytes);
    StringOutput output{text};
    rapidjson::PrettyWriter<StringOutput> writer(output);
    writer.SetIndent(' ', 4);
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    if (!document.Accept(writer))
        throw std::runtime_error("BvDocumentSerializer::write: the document could not be formatted");
    return text;
}

// Text bytes per stored result number, generously: the shortest form of a double and its separator.
constexpr std::size_t textBytesPerValue = 26;

std::string resultsNotSaved(const std::string& reason)
{
    return "Results were not saved: " + reason + "; run the analysis again after opening.";
}

// The whole document text. Everything that can fail does so here, before any output. Results
// that would take the document beyond what the reader opens are left out, and note says so.
std::string documentText(const BvDocumentContents& contents, const BvMeshResultsSnapshot* results,
                         std::string& note)
{
    note.clear();
    rapidjson::Document document(rapidjson::kObjectType);
    Allocator& allocator = document.GetAllocator();
    document.AddMember("format", "Brenvale Culvert Analysis", allocator);
    document.AddMember("schema_version", 1, allocator);
    document.AddMember("app_version", "1.0.0", allocator);
    document.AddMember("model", modelObject(contents, allocator), allocator);

    const std::size_t readLimit = BvDocumentReadLimit::memoryLimit();
    const std::size_t sizeLimit = std::min(BvDocumentSerializer::maxDocumentBytes, readLimit);
    const std::string tooLarge = "the document with its results would be larger than this application opens";
    if (results && !results->history.empty())
    {
        // The tree alone must fit the reader's budget before anything is built for it.
        if (resultValueCount(*results) > readLimit / readBytesPerValue)
            note = resultsNotSaved(tooLarge);
        else
        {
            BvDocumentSerializer::writeResults(document, *results, allocator);
            std::string text = formatted(
                document, std::min(sizeLimit, resultValueCount(*results) * textBytesPerValue + 65536));
            if (text.size() < sizeLimit &&
                resultValueCount(*results) * readBytesPerValue <= readLimit - text.size() - 1)
                return text;
            note = resultsNotSaved(tooLarge);
            document.RemoveMember("results");
        }
    }
    std::string text = formatted(document, 65536);
    if (text.size() > BvDocumentSerializer::maxDocumentBytes)
        throw std::runtime_error("BvDocumentSerializer::write: document is larger than 1 GiB");
    return text;
}
} // namespace

void BvDocumentSerializer::writeResults(rapidjson::Value& root, const BvMeshResultsSnapshot& results,
                                        Allocator& allocator)
{
    Value nodes(rapidjson::kObjectType);
    nodes.AddMember("x", resultArray(results.nodeX, allocator), allocator);
    nodes.AddMember("y", resultArray(results.nodeY, allocator), allocator);
    nodes.AddMember("stage", integerArray(results.nodeStage, allocator), allocator);

    Value elements(rapidjson::kArrayType);
    elements.Reserve(static_cast<rapidjson::SizeType>(results.elements.size()), allocator);
    for (const BvMeshResultsElement& record : results.elements)
    {
        Value element(rapidjson::kObjectType);
        element.AddMember("kind", record.kind, allocator);
        element.AddMember("conn", integerArray(record.conn, allocator), allocator);
        element.AddMember("stage", record.stage, allocator);
        element.AddMember("flags", record.flags, allocator);
        if (record.kind == 0)
            element.AddMember("thickness", record.thickness, allocator);
        element.AddMember("product_index", record.product_index, allocator);
        element.AddMember("concrete_product_index", record.concrete_product_index, allocator);
        element.AddMember("concrete_side", record.concrete_side, allocator);
        element.AddMember("top_layer_index", record.top_layer_index, allocator);
        elements.PushBack(element, allocator);
    }

    Value interfaces(rapidjson::kArrayType);
    interfaces.Reserve(static_cast<rapidjson::SizeType>(results.interfaces.size()), allocator);
    for (const BvMeshResultsInterface& record : results.interfaces)
    {
        Value face(rapidjson::kObjectType);
        face.AddMember("conn", integerArray(record.conn, allocator), allocator);
        face.AddMember("stage", record.stage, allocator);
        face.AddMember("flags", record.flags, allocator);
        interfaces.PushBack(face, allocator);
    }

    Value history(rapidjson::kArrayType);
    history.Reserve(static_cast<rapidjson::SizeType>(results.history.size()), allocator);
    for (const BvHistoryRecord& record : results.history)
        history.PushBack(stepObject(record, allocator), allocator);

    Value member(rapidjson::kObjectType);
    member.AddMember("node_count", Value(static_cast<uint64_t>(results.nodeX.size())), allocator);
    member.AddMember("nodes", nodes, allocator);
    member.AddMember("elements", elements, allocator);
    member.AddMember("interfaces", interfaces, allocator);
    member.AddMember("history", history, allocator);
    // Completed results keep the plain layout; only an unfinished run is marked.
    if (!results.complete)
        member.AddMember("complete", false, allocator);
    root.AddMember("results", member, allocator);
}

std::string BvDocumentSerializer::write(std::ostream& out, const BvDocumentContents& contents,
                                        const BvMeshResultsSnapshot* results)
{
    std::string note;
    const std::string text = documentText(contents, results, note);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        throw std::runtime_error(writeFailed);
    return note;
}

std::string BvDocumentSerializer::writeFile(const std::string& path, const BvDocumentContents& contents,
                                            const BvMeshResultsSnapshot* results)
{
    std::string note;
    const std::string text = documentText(contents, results, note);
    BvSaveFile::writeWhole(QString::fromStdString(path), text.data(), static_cast<qint64>(text.size()),
                           QIODevice::Text);
    return note;
}

void BvDocumentSerializer::readFile(const std::string& path, BvDocumentContents& contents,
                                    BvMeshResultsSnapshot* results)
{
    std::ifstream in(path);
    if (!in.is_open())
        throw std::runtime_error("cannot open file for reading");
    read(in, contents, results);
}
