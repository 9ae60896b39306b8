/*
 * Saves the document contents, and optionally the mesh results, as pretty-printed JSON, and opens
 * a file for reading. A save runs in two phases. prepare builds the model part as a rapidjson tree
 * and decides whether the results may go along, checking them against the same limits the reader
 * applies. Any refusal, such as a non-finite number, an oversized text or too many rows, is thrown
 * in this phase, before a byte is written. writeDocument then replays the tree through one
 * PrettyWriter and streams the results straight after it into a BvJsonChunkOutput. That output's
 * callback passes the text to a stream or to a BvSaveFile, and the file is committed only after
 * the whole text has been handed over. Results that are left out are reported through the returned
 * note instead of an error.
 */
#include "BvDocumentSerializer.h"

#include "BvBoltClass.h"
#include "BvBoltSize.h"
#include "BvProductType.h"
#include "BvProfileType.h"
#include "BvSteelGrade.h"
#include "BvThicknessType.h"
#include "BvTrafficLoadScheme.h"

#include "BvDocumentReadLimit.h"
#include "BvJsonChunkOutput.h"
#include "BvResultsStreamReader.h"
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
// Thrown when the stream enters a failed state after a chunk is written.
const char* const writeFailed = "BvDocumentSerializer::write: stream write failed";

// Builds one JSON object member by member, in call order. Keys are string literals and are not
// copied; string values are.
class ObjectBuilder
{
public:
    // The object and its copied strings live in the given allocator, so it has to be the allocator
    // of the document the taken value ends up in.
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
    // Integers are stored as int64 without a range check; only doubles are checked for finiteness.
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
        // The explicit length makes rapidjson copy exactly text.size() bytes into the allocator,
        // so the source string need not outlive the tree.
        return member(key, Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), m_allocator));
    }
    ObjectBuilder& member(const char* key, Value&& value)
    {
        m_object.AddMember(rapidjson::StringRef(key), value, m_allocator);
        return *this;
    }
    // Moving out leaves the builder's own object null, so take is the last call made on a builder.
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
    // The row limit is checked before anything is allocated, so an oversized table throws without
    // leaving a partial array behind.
    if (rows.size() > limit)
        throw std::runtime_error(std::string("BvDocumentSerializer::write: \"") + key + "\" has " +
                                 std::to_string(rows.size()) + " rows, more than the " +
                                 std::to_string(limit) + " a document may hold");
    Value array(rapidjson::kArrayType);
    // Reserving first means the array grows only once, however many rows there are.
    array.Reserve(static_cast<rapidjson::SizeType>(rows.size()), allocator);
    for (const Row& row : rows)
        array.PushBack(makeObject(row), allocator);
    return array;
}

Value productObject(const BvProductData& row, Allocator& allocator)
{
    // Enumerations are stored as their toString names, not as numbers.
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
    // The factors go straight into a raw array instead of through ObjectBuilder::number, so each
    // one gets its finiteness check here.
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
    // These lambdas bind the allocator, so arrayOf's makeObject is called with the row alone.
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

    // Members appear in the file in the order of these calls, because the builder adds them in
    // call order.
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

using JsonWriter = rapidjson::PrettyWriter<BvJsonChunkOutput>;

// A per-node result array: a value that is not finite becomes null, which the reader takes back as
// NaN, so results of a diverging step never stop the model from being saved.
void writeValues(JsonWriter& writer, const std::vector<double>& values)
{
    writer.StartArray();
    for (double value : values)
    {
        if (std::isfinite(value))
            writer.Double(value);
        else
            writer.Null();
    }
    writer.EndArray();
}

template <typename Integer> void writeIntegers(JsonWriter& writer, const std::vector<Integer>& values)
{
    writer.StartArray();
    // Every element is cast to int, so a vector<bool> flag is stored as 0 or 1.
    for (Integer value : values)
        writer.Int(static_cast<int>(value));
    writer.EndArray();
}

void writeStep(JsonWriter& writer, const BvHistoryRecord& record)
{
    writer.StartObject();
    writer.Key("stage");
    writer.Int(record.stage);
    writer.Key("step");
    writer.Int(record.step);
    writer.Key("lambda");
    // A non-finite load factor is stored as null, the same way writeValues stores non-finite
    // values.
    if (std::isfinite(record.lambda))
        writer.Double(record.lambda);
    else
        writer.Null();
    // An empty vector leaves out both its key and its array, so a step stores only the fields that
    // were computed.
    const auto values = [&](const char* key, const std::vector<double>& vector)
    {
        if (vector.empty())
            return;
        writer.Key(key);
        writeValues(writer, vector);
    };
    const auto flags = [&](const char* key, const std::vector<bool>& vector)
    {
        if (vector.empty())
            return;
        writer.Key(key);
        writeIntegers(writer, vector);
    };
    // Each value array is followed by its flag array, in one fixed order for every step.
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
    writer.EndObject();
}

// The value of the "results" member, written as it goes: no tree of the results is made. A per-node
// value that is not finite is written as null; "complete": false and the run's "stage_count" are
// added only for the history of an unfinished run.
void writeResults(JsonWriter& writer, const BvMeshResultsSnapshot& results)
{
    writer.StartObject();
    writer.Key("node_count");
    // node_count is taken from nodeX alone; y and stage are written with their own lengths.
    writer.Uint64(static_cast<uint64_t>(results.nodeX.size()));
    writer.Key("nodes");
    writer.StartObject();
    writer.Key("x");
    writeValues(writer, results.nodeX);
    writer.Key("y");
    writeValues(writer, results.nodeY);
    writer.Key("stage");
    writeIntegers(writer, results.nodeStage);
    writer.EndObject();

    writer.Key("elements");
    writer.StartArray();
    for (const BvMeshResultsElement& record : results.elements)
    {
        writer.StartObject();
        writer.Key("kind");
        writer.Int(record.kind);
        writer.Key("conn");
        writeIntegers(writer, record.conn);
        writer.Key("stage");
        writer.Int(record.stage);
        writer.Key("flags");
        writer.Int(record.flags);
        // Only elements of kind 0 store a thickness.
        if (record.kind == 0)
        {
            writer.Key("thickness");
            writer.Int(record.thickness);
        }
        writer.Key("product_index");
        writer.Int(record.product_index);
        writer.Key("concrete_product_index");
        writer.Int(record.concrete_product_index);
        writer.Key("concrete_side");
        writer.Int(record.concrete_side);
        writer.Key("top_layer_index");
        writer.Int(record.top_layer_index);
        writer.EndObject();
    }
    writer.EndArray();

    writer.Key("interfaces");
    writer.StartArray();
    for (const BvMeshResultsInterface& record : results.interfaces)
    {
        writer.StartObject();
        writer.Key("conn");
        writeIntegers(writer, record.conn);
        writer.Key("stage");
        writer.Int(record.stage);
        writer.Key("flags");
        writer.Int(record.flags);
        writer.EndObject();
    }
    writer.EndArray();

    writer.Key("history");
    writer.StartArray();
    for (const BvHistoryRecord& record : results.history)
        writeStep(writer, record);
    writer.EndArray();
    // Completed results keep the plain layout; only an unfinished run is marked.
    if (!results.complete)
    {
        writer.Key("complete");
        writer.Bool(false);
        // Tells how far the run got: the stored objects alone do not know the stage of the loads.
        if (results.stageCount > 0)
        {
            writer.Key("stage_count");
            writer.Int(results.stageCount);
        }
    }
    writer.EndObject();
}

// About how many JSON values the text of the results holds (a member counts twice, for its name and
// its value), to tell before writing whether the text stays within the document size.
std::size_t resultValueCount(const BvMeshResultsSnapshot& results)
{
    // The fixed 16 covers the keys of the results object. Each node adds 3 values (x, y and
    // stage); an element adds up to 9 members × 2 plus its conn array; an interface adds 3 members
    // × 2 plus conn. A step's 34 is 17 members × 2: stage, step, lambda and the fourteen optional
    // arrays.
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

// Text bytes per stored result number, generously: the shortest form of a double and its separator.
constexpr std::size_t textBytesPerValue = 26;

std::string resultsNotSaved(const std::string& reason)
{
    // The returned note that tells the user the results were dropped and how to get them back.
    return "Results were not saved: " + reason + "; run the analysis again after opening.";
}

// A document ready to be written: everything that can fail has failed by now, before any output.
struct PreparedDocument
{
    // The head starts as an empty object; prepare adds the head members and the model to it.
    rapidjson::Document head{rapidjson::kObjectType};
    // Null when the document goes without results.
    const BvMeshResultsSnapshot* results = nullptr;
    // Why results were left out; empty when they were not.
    std::string note;
};

// Results that the reader would not take back (too many records, more memory than it reads them
// into, a text beyond the document size) are left out, and note says so.
void prepare(PreparedDocument& document, const BvDocumentContents& contents,
             const BvMeshResultsSnapshot* results)
{
    Allocator& allocator = document.head.GetAllocator();
    // The head members come in this order, and the results are written after them.
    document.head.AddMember("format", "Brenvale Culvert Analysis", allocator);
    document.head.AddMember("schema_version", 1, allocator);
    document.head.AddMember("app_version", "1.0.0", allocator);
    document.head.AddMember("model", modelObject(contents, allocator), allocator);
    // With no results, or a run with no history, the document is saved without results and with an
    // empty note.
    if (!results || results->history.empty())
        return;
    // Every bound has to hold. The text check keeps 1 MiB of the document size for the model and
    // allows 26 bytes per value; a budget of 27 MiB, for example, leaves 26 * 1048576 / 26 =
    // 1048576 values.
    const bool fits =
        results->nodeX.size() <= BvDocumentSerializer::maxResultNodes &&
        results->elements.size() <= BvDocumentSerializer::maxResultElements &&
        results->interfaces.size() <= BvDocumentSerializer::maxResultInterfaces &&
        results->history.size() <= BvDocumentSerializer::maxResultSteps &&
        BvResultsStreamReader::memoryBound(*results) <= BvDocumentReadLimit::resultsMemoryLimit() &&
        resultValueCount(*results) <=
            (BvDocumentSerializer::maxDocumentBytes - (1 << 20)) / textBytesPerValue;
    // Otherwise the results pointer stays null and the model is still saved in full, with the note
    // explaining what was dropped.
    if (fits)
        document.results = results;
    else
        document.note =
            resultsNotSaved("the document with its results would be larger than this application opens");
}

// Writes the document through output, pretty-printed: the head as its tree, the results streamed.
void writeDocument(const PreparedDocument& document, BvJsonChunkOutput& output)
{
    JsonWriter writer(output);
    writer.SetIndent(' ', 4);
    // Every array, including long per-node arrays, is kept on a single line instead of one value
    // per line.
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    writer.StartObject();
    // The head tree is replayed through the same writer via Accept, so the tree part and the
    // streamed results share one indentation and one output.
    for (const auto& member : document.head.GetObject())
    {
        writer.Key(member.name.GetString(), member.name.GetStringLength());
        if (!member.value.Accept(writer))
            throw std::runtime_error("BvDocumentSerializer::write: the document could not be formatted");
    }
    if (document.results)
    {
        // The results come last, after every head member.
        writer.Key("results");
        writeResults(writer, *document.results);
    }
    writer.EndObject(); // hands the rest of the text to the output
}
} // namespace

// Returns the note, which is empty when the results were saved or none were given. A throw from
// prepare comes before anything reaches out; a throw while streaming leaves out partly written.
std::string BvDocumentSerializer::write(std::ostream& out, const BvDocumentContents& contents,
                                        const BvMeshResultsSnapshot* results)
{
    PreparedDocument document;
    prepare(document, contents, results);
    BvJsonChunkOutput output(
        [&out](const char* data, std::size_t size)
        {
            // The stream's state is checked after every chunk, so a failed write stops the save at
            // once with writeFailed.
            out.write(data, static_cast<std::streamsize>(size));
            if (!out)
                throw std::runtime_error(writeFailed);
        });
    writeDocument(document, output);
    return document.note;
}

std::string BvDocumentSerializer::writeFile(const std::string& path, const BvDocumentContents& contents,
                                            const BvMeshResultsSnapshot* results)
{
    PreparedDocument document;
    prepare(document, contents, results);
    // Chunks go into a BvSaveFile. Any throw before commit means commit is never called.
    BvSaveFile file(QString::fromStdString(path));
    // Every failure on the file is reported with the file's own error text.
    const auto failed = [&file] { throw std::runtime_error(file.errorString().toStdString()); };
    // The file is opened in text mode, as readFile later reads it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        failed();
    BvJsonChunkOutput output(
        [&](const char* data, std::size_t size)
        {
            if (!file.write(data, static_cast<qint64>(size)))
                failed();
        });
    writeDocument(document, output);
    // Commit is called only after writeDocument has handed over the whole text; a failed commit is
    // reported like any other file error.
    if (!file.commit())
        failed();
    return document.note;
}

void BvDocumentSerializer::readFile(const std::string& path, BvDocumentContents& contents,
                                    BvMeshResultsSnapshot* results)
{
    // The stream is opened in text mode; the parsing, and the memory budgets from
    // BvDocumentReadLimit, are left to read.
    std::ifstream in(path);
    if (!in.is_open())
        throw std::runtime_error("cannot open file for reading");
    // The results pointer is passed through unchanged.
    read(in, contents, results);
}
