// The reading half of BvDocumentSerializer.
#include "BvDocumentSerializer.h"

#include "BvBoltClass.h"
#include "BvBoltSize.h"
#include "BvDocumentReadLimit.h"
#include "BvJsonMemoryBudget.h"
#include "BvProductType.h"
#include "BvProfileType.h"
#include "BvSteelGrade.h"
#include "BvThicknessType.h"
#include "BvTrafficLoadScheme.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <new>
#include <rapidjson/reader.h>
#include <stdexcept>
#include <utility>
#include <vector>

using Value = BvJsonValue;

namespace
{
const char* const tooLarge = "BvDocumentSerializer::read: document is too large or too deeply nested to read";

std::atomic<std::size_t> readMemoryLimit{BvDocumentSerializer::maxReadBytes};
thread_local std::size_t lastReadPeak = 0;

// The stream's remaining size when it can tell (a file, a string in memory), otherwise -1. The
// stream is left where it was.
std::streamoff remainingSize(std::istream& in)
{
    if (!in.good())
        return -1;
    const std::istream::pos_type start = in.tellg();
    if (start == std::istream::pos_type(-1))
        return -1;
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    if (!in || end == std::istream::pos_type(-1))
    {
        in.clear();
        in.seekg(start);
        in.clear();
        return -1;
    }
    in.seekg(start);
    return end - start;
}

// Reads the stream to its end into a buffer that ends with a NUL (not part of the text). The
// buffer is charged to the budget, so a text the budget cannot hold is refused while it is read;
// one above maxDocumentBytes is refused before, when the stream can tell its size.
std::vector<char> readText(std::istream& in, BvJsonMemoryBudget& budget)
{
    const auto refuseSize = []
    { throw std::runtime_error("BvDocumentSerializer::read: file is larger than 1 GiB"); };
    std::vector<char> text;
    std::size_t charged = 0; // the capacity of text, as charged
    // Makes room for size bytes and the NUL. The new buffer is charged before the old one is given
    // back, since both exist while it is copied; it doubles while the budget allows, so a stream
    // that cannot tell its size is still read in linear time.
    const auto reserve = [&](std::size_t size)
    {
        if (size > BvDocumentSerializer::maxDocumentBytes)
            refuseSize();
        std::size_t capacity = std::max(size + 1, 2 * charged);
        capacity = std::min(capacity, BvDocumentSerializer::maxDocumentBytes + 1);
        if (capacity > budget.limit() - budget.used())
            capacity = size + 1;
        budget.charge(capacity);
        text.reserve(capacity); // exact for a vector
        budget.release(charged);
        charged = capacity;
    };
    const std::streamoff size = remainingSize(in);
    if (size > std::streamoff(BvDocumentSerializer::maxDocumentBytes))
        refuseSize();
    if (size > 0)
        reserve(static_cast<std::size_t>(size));
    std::vector<char> chunk(1 << 16);
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
    {
        const size_t count = static_cast<size_t>(in.gcount());
        if (text.size() + count + 1 > charged)
            reserve(text.size() + count);
        text.insert(text.end(), chunk.data(), chunk.data() + count);
    }
    if (in.bad())
        throw std::runtime_error("BvDocumentSerializer::read: stream read failed");
    if (text.size() + 1 > charged)
        reserve(text.size());
    text.push_back('\0');
    return text;
}

// Why a parse was stopped by the handler rather than by a syntax error.
struct Refusal
{
    std::string message;
};

// Passes the parser's events to the document but converts the numbers itself. RapidJSON's own
// conversion reads some doubles one ulp off, lets values just beyond the double range in as
// infinity, turns 1e-324 into NaN and has undefined behaviour on the way; here integers are
// taken exactly, every other number is rounded correctly (independent of the process locale),
// a number beyond the double range fails the parse and one below it becomes a signed zero.
// It also refuses texts (strings and member names) longer than the document may hold.
class NumberCheckingHandler
{
public:
    NumberCheckingHandler(BvJsonDocument& document, Refusal& refusal)
        : m_document(document), m_refusal(refusal)
    {
    }

    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        const char* end = text + length;
        const bool integral =
            std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
        if (integral && text[0] == '-')
        {
            int64_t value = 0;
            if (std::from_chars(text, end, value).ec == std::errc())
                return m_document.Int64(value);
        }
        else if (integral)
        {
            uint64_t value = 0;
            if (std::from_chars(text, end, value).ec == std::errc())
                return m_document.Uint64(value);
        }
        // Integers beyond 64 bits are numbers like any other. The parser hands over a copy of the
        // number ended by a NUL, so it is converted in place (no second copy of a long number).
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        std::string copy;
        const char* number = text;
        if (text[length] != '\0')
        {
            copy.assign(text, length);
            number = copy.c_str();
        }
        char* parsedEnd = nullptr;
        const double value = strtod_l(number, &parsedEnd, cLocale);
        if (parsedEnd != number + length || std::isinf(value))
            return false;
        return m_document.Double(value);
    }

    bool Null() { return m_document.Null(); }
    bool Bool(bool value) { return m_document.Bool(value); }
    bool Int(int value) { return m_document.Int(value); }
    bool Uint(unsigned value) { return m_document.Uint(value); }
    bool Int64(int64_t value) { return m_document.Int64(value); }
    bool Uint64(uint64_t value) { return m_document.Uint64(value); }
    bool Double(double value) { return m_document.Double(value); }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return checkText(length) && m_document.String(text, length, copy);
    }
    bool StartObject() { return m_document.StartObject(); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy)
    {
        if (!checkText(length))
            return false;
        m_lastKey.assign(text, std::min<std::size_t>(length, 64));
        return m_document.Key(text, length, copy);
    }
    bool EndObject(rapidjson::SizeType members) { return m_document.EndObject(members); }
    bool StartArray() { return m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return m_document.EndArray(elements); }

private:
    bool checkText(rapidjson::SizeType length)
    {
        if (length <= BvDocumentSerializer::maxTextBytes)
            return true;
        const std::string limit = " bytes, more than the " +
                                  std::to_string(BvDocumentSerializer::maxTextBytes) +
                                  " this application accepts";
        m_refusal.message =
            "BvDocumentSerializer::read: " +
            (m_lastKey.empty() ? std::string("a text") : "\"" + m_lastKey + "\" holds a text") + " of " +
            std::to_string(length) + limit;
        return false;
    }

    BvJsonDocument& m_document;
    Refusal& m_refusal;
    std::string m_lastKey; // the member name seen last, to name a refused text
};

// Parses text (free of NUL bytes) into the parse's document; false on a syntax error, and on a
// refusal, which is then in refusal. The iterative parser keeps deep nesting off the call stack.
// Raises BvJsonBudgetExceeded when the parse needs more memory than its budget.
bool parse(const char* text, BvJsonBudgetedParse& json, Refusal& refusal)
{
    rapidjson::StringStream stream(text);
    bool parsed = false;
    auto generate = [&](BvJsonDocument& target)
    {
        NumberCheckingHandler handler(target, refusal);
        const unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
        parsed = !json.reader.Parse<flags>(stream, handler).IsError();
        return parsed;
    };
    json.document.Populate(generate);
    return parsed;
}

// Member lookups. Each takes the value that should hold the member (any JSON value, or null when
// there is none) and gives the member's value or the default; a value that is not an object has
// no members. When a key occurs twice the first occurrence counts.
const Value* member(const Value* object, const char* key)
{
    if (!object || !object->IsObject())
        return nullptr;
    const Value::ConstMemberIterator found = object->FindMember(key);
    return found == object->MemberEnd() ? nullptr : &found->value;
}

const Value* objectMember(const Value* object, const char* key)
{
    const Value* value = member(object, key);
    return value && value->IsObject() ? value : nullptr;
}

const Value* arrayMember(const Value* object, const char* key)
{
    const Value* value = member(object, key);
    return value && value->IsArray() ? value : nullptr;
}

double number(const Value* object, const char* key, double fallback)
{
    const Value* value = member(object, key);
    return value && value->IsNumber() ? value->GetDouble() : fallback;
}

// A number as an int when it is one after truncation toward zero; nothing for any other value,
// also a number outside the int range.
bool toInt(const Value& value, int& result)
{
    if (!value.IsNumber())
        return false;
    if (value.IsInt())
    {
        result = value.GetInt();
        return true;
    }
    const double truncated = std::trunc(value.GetDouble());
    if (!(truncated >= std::numeric_limits<int>::min() && truncated <= std::numeric_limits<int>::max()))
        return false;
    result = static_cast<int>(truncated);
    return true;
}

// A 32-bit integer as written; another number truncated toward zero when the result fits, the
// default otherwise.
int integer(const Value* object, const char* key, int fallback)
{
    const Value* value = member(object, key);
    int result = fallback;
    return value && toInt(*value, result) ? result : fallback;
}

// A catalogue index: not negative, truncated toward zero, within the row's 64-bit field.
int64_t index(const Value* object, const char* key, int64_t fallback)
{
    const Value* value = member(object, key);
    if (!value || !value->IsNumber())
        return fallback;
    const int64_t largest = std::numeric_limits<int64_t>::max();
    if (value->IsUint64())
        return value->GetUint64() <= static_cast<uint64_t>(largest) ? static_cast<int64_t>(value->GetUint64())
                                                                    : fallback;
    const double truncated = std::trunc(value->GetDouble());
    // 2^63 is the first double above the largest int64.
    return truncated >= 0.0 && truncated < 9223372036854775808.0 ? static_cast<int64_t>(truncated) : fallback;
}

bool boolean(const Value* object, const char* key, bool fallback)
{
    const Value* value = member(object, key);
    return value && value->IsBool() ? value->GetBool() : fallback;
}

std::string string(const Value* object, const char* key, const std::string& fallback)
{
    const Value* value = member(object, key);
    return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength()) : fallback;
}

// An enumeration written as its text; a text the enumeration does not know gives the default.
int enumeration(const Value* object, const char* key, int fallback, int (*fromString)(const std::string&))
{
    const Value* value = member(object, key);
    if (!value || !value->IsString())
        return fallback;
    try
    {
        return fromString(std::string(value->GetString(), value->GetStringLength()));
    }
    catch (const std::exception&)
    {
        return fallback;
    }
}

// Refuses a table that no document can hold before anything is built from it.
void checkRows(const Value* array, const char* key, size_t limit)
{
    if (array && array->Size() > limit)
        throw std::runtime_error("BvDocumentSerializer::read: \"" + std::string(key) + "\" has " +
                                 std::to_string(array->Size()) + " rows, more than the " +
                                 std::to_string(limit) + " this application accepts");
}

void checkTables(const Value* model)
{
    checkRows(arrayMember(model, "products"), "products", BvDocumentSerializer::maxProducts);
    checkRows(arrayMember(model, "soil_layers"), "soil_layers", BvDocumentSerializer::maxSoilRows);
    checkRows(arrayMember(model, "top_layers"), "top_layers", BvDocumentSerializer::maxTopLayers);
    checkRows(arrayMember(objectMember(model, "distributed_load"), "profile"), "profile",
              BvDocumentSerializer::maxLoadPoints);
    checkRows(arrayMember(objectMember(model, "line_load"), "points"), "points",
              BvDocumentSerializer::maxLoadPoints);
}

// Every element of the array gives a row; an element that is not an object gives the defaults.
template <typename Row, typename ReadRow>
void readRows(const Value* array, std::vector<Row>& rows, ReadRow readRow)
{
    if (!array)
        return;
    rows.clear();
    rows.reserve(array->Size());
    for (const Value& element : array->GetArray())
        rows.push_back(readRow(&element));
}

BvProductData readProduct(const Value* object)
{
    const BvProductData d;
    BvProductData row; // the row index and the two derived angles are not stored: 0
    row.profile = enumeration(object, "profile", d.profile, BvProfileType::fromString);
    row.thickness = enumeration(object, "thickness", d.thickness, BvThicknessType::fromString);
    row.category = enumeration(object, "category", d.category, BvProductType::fromString);
    row.product_index = index(object, "product_index", d.product_index);
    row.steel_grade = enumeration(object, "steel_grade", d.steel_grade, BvSteelGrade::fromString);
    row.bolts_per_m = integer(object, "bolts_per_m", d.bolts_per_m);
    row.bolt_diameter = enumeration(object, "bolt_diameter", d.bolt_diameter, BvBoltSize::fromString);
    row.bolt_class = enumeration(object, "bolt_class", d.bolt_class, BvBoltClass::fromString);
    row.soil_height = number(object, "soil_height", d.soil_height);
    row.soil_slope_left = number(object, "soil_slope_left", d.soil_slope_left);
    row.soil_slope_right = number(object, "soil_slope_right", d.soil_slope_right);
    row.soil_width_left = number(object, "soil_width_left", d.soil_width_left);
    row.soil_width_right = number(object, "soil_width_right", d.soil_width_right);
    row.level_y = number(object, "level_y", d.level_y);
    return row;
}

BvSoilMaterial readSoil(const Value* object)
{
    const BvSoilMaterial d;
    BvSoilMaterial row;
    row.name = string(object, "name", d.name);
    row.E = number(object, "E", d.E);
    row.poisson = number(object, "poisson", d.poisson);
    row.rho = number(object, "rho", d.rho);
    row.c = number(object, "c", d.c);
    row.phi = number(object, "phi", d.phi);
    row.psi = number(object, "psi", d.psi);
    return row;
}

BvTopLayer readTopLayer(const Value* object)
{
    const BvTopLayer d;
    BvTopLayer layer;
    layer.name = string(object, "name", d.name);
    layer.height = number(object, "height", d.height);
    layer.E = number(object, "E", d.E);
    layer.poisson = number(object, "poisson", d.poisson);
    layer.rho = number(object, "rho", d.rho);
    return layer;
}

BvDistributedProfilePoint readProfilePoint(const Value* object)
{
    return {number(object, "x", 0.0), number(object, "sigma", 0.0)};
}

BvLineLoadPoint readLineLoadPoint(const Value* object)
{
    return {number(object, "x", 0.0), number(object, "P", 0.0), number(object, "width", 0.4)};
}

// Fields of a group that is missing or not an object keep their current values.
void readTraffic(const Value* traffic, BvDocumentContents& contents)
{
    if (!traffic)
        return;
    contents.trafficScheme =
        enumeration(traffic, "scheme", contents.trafficScheme, BvTrafficLoadScheme::fromString);
    if (const Value* railwayObject = objectMember(traffic, "railway_sw"))
    {
        BvRailwaySWParams& railway = contents.railwaySWParams;
        railway.alpha = number(railwayObject, "alpha", railway.alpha);
        railway.phi_type = string(railwayObject, "phi_type", "Phi2") == "Phi3" ? 1 : 0;
        railway.phi = number(railwayObject, "phi", railway.phi);
        railway.x0 = number(railwayObject, "x0", railway.x0);
        railway.slipper_length = number(railwayObject, "slipper_length", railway.slipper_length);
    }
    if (const Value* roadObject = objectMember(traffic, "road"))
    {
        BvRoadLoadParams& road = contents.roadLoadParams;
        road.n_lanes = integer(roadObject, "n_lanes", road.n_lanes);
        if (const Value* alphaQ = arrayMember(roadObject, "alphaQ"))
        {
            for (rapidjson::SizeType i = 0; i < alphaQ->Size() && i < road.alphaQ.size(); ++i)
            {
                if ((*alphaQ)[i].IsNumber())
                    road.alphaQ[i] = (*alphaQ)[i].GetDouble();
            }
        }
        road.alphaq = number(roadObject, "alphaq", road.alphaq);
        road.x0 = number(roadObject, "x0", road.x0);
    }
}

void readModel(const Value* model, BvDocumentContents& contents)
{
    readRows(arrayMember(model, "products"), contents.products, readProduct);
    readRows(arrayMember(model, "soil_layers"), contents.soilMaterials, readSoil);
    readRows(arrayMember(model, "top_layers"), contents.topLayers, readTopLayer);
    if (const Value* mesh = objectMember(model, "mesh"))
    {
        contents.meshSizeFine = number(mesh, "size_fine", contents.meshSizeFine);
        contents.meshSizeSoil = number(mesh, "size_soil", contents.meshSizeSoil);
    }
    if (const Value* selfWeight = objectMember(model, "self_weight"))
    {
        contents.selfWeight = boolean(selfWeight, "enabled", contents.selfWeight);
        contents.gammaSelfWeight = number(selfWeight, "gamma", contents.gammaSelfWeight);
    }
    contents.gammaGeneric = number(model, "gamma_generic", contents.gammaGeneric);
    if (const Value* gamma = objectMember(model, "verification_gamma"))
    {
        contents.gammaM0 = number(gamma, "steel", contents.gammaM0);
        contents.gammaM1 = number(gamma, "M1", contents.gammaM1);
        contents.gammaM2 = number(gamma, "M2", contents.gammaM2);
        contents.gammaMsoil = number(gamma, "Msoil", contents.gammaMsoil);
    }
    readTraffic(objectMember(model, "traffic"), contents);
    if (const Value* distributed = objectMember(model, "distributed_load"))
    {
        BvGenericDistributedLoad& load = contents.distributedLoad;
        load.name = string(distributed, "name", load.name);
        load.stage = integer(distributed, "stage", load.stage);
        readRows(arrayMember(distributed, "profile"), load.points, readProfilePoint);
    }
    if (const Value* lineLoad = objectMember(model, "line_load"))
    {
        BvGenericLineLoad& load = contents.lineLoad;
        load.name = string(lineLoad, "name", load.name);
        load.stage = integer(lineLoad, "stage", load.stage);
        readRows(arrayMember(lineLoad, "points"), load.points, readLineLoadPoint);
    }
    if (const Value* analysisObject = objectMember(model, "analysis"))
    {
        BvAnalysisSettings& analysis = contents.analysisSettings;
        analysis.maxIter = integer(analysisObject, "max_iter", analysis.maxIter);
        analysis.numSteps = integer(analysisObject, "num_steps", analysis.numSteps);
        analysis.numInitialSubSteps =
            integer(analysisObject, "num_initial_substeps", analysis.numInitialSubSteps);
        analysis.tolR = number(analysisObject, "tol_r", analysis.tolR);
        analysis.tolU = number(analysisObject, "tol_u", analysis.tolU);
        analysis.tieContact = boolean(analysisObject, "tie_contact", analysis.tieContact);
    }
    if (const Value* metadata = objectMember(model, "metadata"))
    {
        contents.customer = string(metadata, "customer", contents.customer);
        contents.site = string(metadata, "site", contents.site);
        contents.project = string(metadata, "project", contents.project);
        contents.designer = string(metadata, "designer", contents.designer);
    }
}

// Stored results ----------------------------------------------------------------------------

// The elements of an array that take() converts, in order; take(element, value) returns false for
// an element to skip. An absent array gives an empty vector.
template <typename T, typename Take> std::vector<T> collect(const Value* array, Take take)
{
    std::vector<T> values;
    if (!array)
        return values;
    values.reserve(array->Size());
    T value{};
    for (const Value& element : array->GetArray())
    {
        if (take(element, value))
            values.push_back(value);
    }
    return values;
}

// Every element that is a number in the int range; other elements are skipped.
std::vector<int> intArray(const Value* array)
{
    return collect<int>(array, toInt);
}

// Every element that is a number; other elements are skipped.
std::vector<double> doubleArray(const Value* array)
{
    return collect<double>(array,
                           [](const Value& element, double& value)
                           {
                               value = element.IsNumber() ? element.GetDouble() : 0.0;
                               return element.IsNumber();
                           });
}

// The array of key when it holds exactly k values for each of n nodes; a product that overflows
// matches no array.
const Value* exactArray(const Value* step, const char* key, std::size_t k, uint64_t n)
{
    const Value* array = arrayMember(step, key);
    if (!array || n > std::numeric_limits<std::size_t>::max() / k)
        return nullptr;
    return array->Size() == k * n ? array : nullptr;
}

// k values per node; an element that is not a number (the writer's null for a value that was not
// finite) reads as NaN.
std::vector<double> nodeValues(const Value* array)
{
    return collect<double>(array,
                           [](const Value& element, double& value)
                           {
                               value = element.IsNumber() ? element.GetDouble()
                                                          : std::numeric_limits<double>::quiet_NaN();
                               return true;
                           });
}

// A value array and its validity mask are kept only together, each of its exact length, so every
// pair is sized to the node count or empty.
void readPair(const Value* step, const char* valueKey, const char* maskKey, std::size_t k, uint64_t n,
              std::vector<double>& values, std::vector<bool>& mask)
{
    const Value* valueArray = exactArray(step, valueKey, k, n);
    const Value* maskArray = exactArray(step, maskKey, 1, n);
    if (!valueArray || !maskArray)
        return;
    values = nodeValues(valueArray);
    mask.reserve(maskArray->Size());
    for (const Value& element : maskArray->GetArray())
        mask.push_back((element.IsInt64() && element.GetInt64() != 0) ||
                       (element.IsUint64() && element.GetUint64() != 0));
}

BvHistoryRecord readStep(const Value* step, uint64_t n)
{
    BvHistoryRecord record;
    record.stage = integer(step, "stage", 0);
    record.step = integer(step, "step", 0);
    record.lambda = number(step, "lambda", 0.0);
    record.U = nodeValues(exactArray(step, "U", 6, n));
    record.U_rel = nodeValues(exactArray(step, "U_rel", 6, n));
    readPair(step, "stress", "hasStress", 14, n, record.stress, record.hasStress);
    readPair(step, "beamForces", "hasBeamForces", 3, n, record.beamForces, record.hasBeamForces);
    readPair(step, "beamStress", "hasBeamStress", 3, n, record.beamStress, record.hasBeamStress);
    readPair(step, "interfaceTractions", "hasInterfaceTractions", 2, n, record.interfaceTractions,
             record.hasInterfaceTractions);
    readPair(step, "plasticStatus", "hasPlasticStatus", 2, n, record.plasticStatus, record.hasPlasticStatus);
    readPair(step, "reaction", "hasReaction", 3, n, record.reaction, record.hasReaction);
    return record;
}

BvMeshResultsElement readElement(const Value* object)
{
    const BvMeshResultsElement d;
    BvMeshResultsElement record;
    record.kind = integer(object, "kind", d.kind);
    record.conn = intArray(arrayMember(object, "conn"));
    record.stage = integer(object, "stage", d.stage);
    record.flags = integer(object, "flags", d.flags);
    record.thickness = integer(object, "thickness", d.thickness);
    record.product_index = integer(object, "product_index", d.product_index);
    record.concrete_product_index = integer(object, "concrete_product_index", d.concrete_product_index);
    record.concrete_side = integer(object, "concrete_side", d.concrete_side);
    record.top_layer_index = integer(object, "top_layer_index", d.top_layer_index);
    return record;
}

BvMeshResultsInterface readInterface(const Value* object)
{
    BvMeshResultsInterface record;
    record.conn = intArray(arrayMember(object, "conn"));
    record.stage = integer(object, "stage", 0);
    record.flags = integer(object, "flags", 0);
    return record;
}

// Why stored results are too large to read, or empty when they are not; checked before any record
// is built.
std::string resultsTooLarge(const Value* results, uint64_t nodeCount)
{
    const auto over = [](const char* what, uint64_t count, std::size_t limit)
    {
        return count > limit ? "the stored results hold " + std::to_string(count) + " " + what +
                                   ", more than the " + std::to_string(limit) + " this application reads"
                             : std::string();
    };
    const auto size = [&](const Value* array) -> uint64_t { return array ? array->Size() : 0; };
    const Value* nodes = objectMember(results, "nodes");
    const uint64_t nodeArrays = std::max({nodeCount, size(arrayMember(nodes, "x")),
                                          size(arrayMember(nodes, "y")), size(arrayMember(nodes, "stage"))});
    for (const std::string& reason :
         {over("nodes", nodeArrays, BvDocumentSerializer::maxResultNodes),
          over("elements", size(arrayMember(results, "elements")), BvDocumentSerializer::maxResultElements),
          over("interfaces", size(arrayMember(results, "interfaces")),
               BvDocumentSerializer::maxResultInterfaces),
          over("steps", size(arrayMember(results, "history")), BvDocumentSerializer::maxResultSteps)})
    {
        if (!reason.empty())
            return reason;
    }
    return std::string();
}

// schema_version above 1 is refused; a missing or non-numeric one, and anything up to 1, is not.
bool isNewerSchema(const Value& root)
{
    const Value* version = member(&root, "schema_version");
    if (!version || !version->IsNumber())
        return false;
    if (version->IsInt64())
        return version->GetInt64() > 1;
    if (version->IsUint64())
        return true; // above the largest int64
    return std::trunc(version->GetDouble()) > 1.0;
}
} // namespace

void BvDocumentSerializer::readResults(const BvJsonValue& root, BvMeshResultsSnapshot& results)
{
    results.clear();
    const Value* member = objectMember(&root, "results");
    if (!member)
        return;
    const uint64_t n = static_cast<uint64_t>(index(member, "node_count", 0));
    const std::string tooLarge = resultsTooLarge(member, n);
    if (!tooLarge.empty())
    {
        results.notLoadedReason = tooLarge;
        return;
    }
    const Value* nodes = objectMember(member, "nodes");
    results.nodeX = doubleArray(arrayMember(nodes, "x"));
    results.nodeY = doubleArray(arrayMember(nodes, "y"));
    results.nodeStage = intArray(arrayMember(nodes, "stage"));
    readRows(arrayMember(member, "elements"), results.elements, readElement);
    readRows(arrayMember(member, "interfaces"), results.interfaces, readInterface);
    // The step arrays hold node_count blocks, and the file is written with node_count equal to the
    // node list's length: when the two disagree no step array can be placed, so none is taken.
    const uint64_t perNode = results.nodeX.size() == n ? n : std::numeric_limits<uint64_t>::max();
    readRows(arrayMember(member, "history"), results.history,
             [perNode](const Value* step) { return readStep(step, perNode); });
    results.complete = boolean(member, "complete", true);
}

void BvDocumentSerializer::read(std::istream& in, BvDocumentContents& contents,
                                BvMeshResultsSnapshot* results)
{
    BvDocumentContents fresh;
    BvMeshResultsSnapshot freshResults;
    // One budget for the text and for everything the parser allocates; the row and text limits
    // keep the contents small (see BvDocumentSerializer.h). Nothing is allocated yet here.
    BvJsonBudgetedParse json(readMemoryLimit.load());
    struct RecordPeak
    {
        const BvJsonMemoryBudget& budget;
        ~RecordPeak() { lastReadPeak = budget.peak(); }
    } recordPeak{json.budget};
    try
    {
        const std::vector<char> text = readText(in, json.budget);
        // JSON allows no NUL byte outside escapes, and the parser would take one for the end of
        // the text and ignore what follows; parsing the checked text as a C string also keeps a
        // byte-order mark from being skipped.
        Refusal refusal;
        const bool parsed =
            std::memchr(text.data(), '\0', text.size() - 1) == nullptr && parse(text.data(), json, refusal);
        if (!refusal.message.empty())
            throw std::runtime_error(refusal.message);
        const BvJsonDocument& document = json.document;
        if (!parsed)
            throw std::runtime_error("BvDocumentSerializer::read: malformed JSON document");
        if (!document.IsObject())
            throw std::runtime_error("BvDocumentSerializer::read: root is not a JSON object");
        if (isNewerSchema(document))
            throw std::runtime_error(
                "BvDocumentSerializer::read: file schema_version is newer than this application");
        const Value* model = objectMember(&document, "model");
        checkTables(model);

        // The stored results are read before the model and independently of it.
        if (results)
            readResults(document, freshResults);
        readModel(model, fresh);
    }
    catch (const std::bad_alloc&)
    {
        // The budget ran out, or the system refused memory: nothing has been touched.
        throw std::runtime_error(tooLarge);
    }
    contents = std::move(fresh);
    if (results)
        *results = std::move(freshResults);
}

std::size_t BvDocumentReadLimit::memoryLimit()
{
    return readMemoryLimit.load();
}

void BvDocumentReadLimit::setMemoryLimit(std::size_t bytes)
{
    readMemoryLimit.store(bytes);
}

std::size_t BvDocumentReadLimit::lastPeak()
{
    return lastReadPeak;
}
