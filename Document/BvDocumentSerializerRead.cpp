// The reading half of BvDocumentSerializer.
#include "BvDocumentSerializer.h"

#include "BvBoltClass.h"
#include "BvBoltSize.h"
#include "BvDocumentReadLimit.h"
#include "BvJsonMemoryBudget.h"
#include "BvProductType.h"
#include "BvProfileType.h"
#include "BvResultsStreamReader.h"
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
#include <optional>
#include <rapidjson/reader.h>
#include <stdexcept>
#include <utility>
#include <vector>

using Value = BvJsonValue;

namespace
{
const char* const tooLarge = "BvDocumentSerializer::read: document is too large or too deeply nested to read";

const char* const malformed = "BvDocumentSerializer::read: malformed JSON document";
const std::string fileTooLarge = "BvDocumentSerializer::read: file is larger than " +
                                 std::to_string(BvDocumentSerializer::maxDocumentBytes >> 30) + " GiB";

std::atomic<std::size_t> readMemoryLimit{BvDocumentSerializer::maxReadBytes};
std::atomic<std::size_t> readResultsLimit{BvDocumentSerializer::maxResultBytes};
thread_local std::size_t lastReadPeak = 0;
thread_local std::size_t lastResultsReadPeak = 0;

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

// The document text as the parser takes it: read from the stream in chunks, so the text is never
// held whole. The chunks read outside the stored results are charged to the budget as if the text
// were kept (the model part of a document is small, so a text that fills the budget is refused),
// the stored results' text is not: their arrays are bounded on their own. A NUL byte ends the text
// for the parser and is remembered, since JSON allows none outside escapes. Raises
// std::runtime_error for a failed stream or a text longer than maxDocumentBytes, and
// BvJsonBudgetExceeded when the charged text does not fit the budget.
class ChunkedInput
{
public:
    using Ch = char;

    ChunkedInput(std::istream& in, BvJsonMemoryBudget& budget)
        : m_in(in), m_budget(budget), m_buffer(chunkBytes + 1)
    {
        m_current = m_last = m_buffer.data();
        refill();
        // A UTF-8 byte-order mark, as some editors write, is not part of the text.
        if (m_count >= 3 && std::memcmp(m_buffer.data(), "\xEF\xBB\xBF", 3) == 0)
            m_current += 3;
    }

    Ch Peek() const { return *m_current; }
    Ch Take()
    {
        const Ch c = *m_current;
        if (m_current < m_last)
            ++m_current;
        else if (!m_ended)
            refill();
        return c;
    }
    std::size_t Tell() const { return m_consumed + static_cast<std::size_t>(m_current - m_buffer.data()); }
    // The parser only reads this stream.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

    void setCharged(bool charged) { m_charged = charged; }
    bool stoppedAtNul() const { return m_nul; }

private:
    static constexpr std::size_t chunkBytes = 64 * 1024;

    void refill()
    {
        m_consumed += m_count;
        m_in.read(m_buffer.data(), static_cast<std::streamsize>(chunkBytes));
        m_count = static_cast<std::size_t>(m_in.gcount());
        if (m_in.bad())
            throw std::runtime_error("BvDocumentSerializer::read: stream read failed");
        if (m_count > BvDocumentSerializer::maxDocumentBytes - m_consumed)
            throw std::runtime_error(fileTooLarge);
        if (m_charged)
            m_budget.charge(m_count);
        if (const void* nul = std::memchr(m_buffer.data(), '\0', m_count))
        {
            m_count = static_cast<std::size_t>(static_cast<const char*>(nul) - m_buffer.data());
            m_nul = true;
            m_ended = true;
        }
        m_current = m_buffer.data();
        if (m_count < chunkBytes)
        {
            m_buffer[m_count] = '\0';
            m_last = m_buffer.data() + m_count;
            m_ended = true;
        }
        else
            m_last = m_buffer.data() + m_count - 1;
    }

    std::istream& m_in;
    BvJsonMemoryBudget& m_budget;
    std::vector<char> m_buffer;
    char* m_current = nullptr;
    char* m_last = nullptr;
    std::size_t m_count = 0;
    std::size_t m_consumed = 0;
    bool m_ended = false;
    bool m_nul = false;
    bool m_charged = true;
};

// Why a parse was stopped by the handler rather than by a syntax error.
struct Refusal
{
    std::string message;
};

// Converts a number of the text. RapidJSON's own conversion reads some doubles one ulp off, lets
// values just beyond the double range in as infinity, turns 1e-324 into NaN and has undefined
// behaviour on the way; here integers are taken exactly (-0 as the double -0.0, as -0.0 is), every
// other number is rounded correctly (independent of the process locale), a number beyond the
// double range is refused (false) and one below it becomes a signed zero. text ends with a NUL
// after length characters or not.
bool convertNumber(const char* text, std::size_t length, BvJsonNumber& number)
{
    const char* end = text + length;
    const bool integral =
        std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
    if (integral && text[0] == '-')
    {
        if (std::from_chars(text, end, number.i).ec == std::errc())
        {
            number.kind = BvJsonNumber::Signed;
            if (number.i == 0)
            {
                number.kind = BvJsonNumber::Real;
                number.d = -0.0;
            }
            return true;
        }
    }
    else if (integral && std::from_chars(text, end, number.u).ec == std::errc())
    {
        number.kind = BvJsonNumber::Unsigned;
        return true;
    }
    // Integers beyond 64 bits are numbers like any other.
    number.kind = BvJsonNumber::Real;
    const std::from_chars_result fast = std::from_chars(text, end, number.d);
    if (fast.ec == std::errc() && fast.ptr == end)
        return true;
    // Out of range either way: strtod tells an underflow (a signed zero) from an overflow.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    std::string copy;
    const char* terminated = text;
    if (text[length] != '\0')
    {
        copy.assign(text, length);
        terminated = copy.c_str();
    }
    char* parsedEnd = nullptr;
    number.d = strtod_l(terminated, &parsedEnd, cLocale);
    return parsedEnd == terminated + length && !std::isinf(number.d);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const char* text, std::size_t length)
{
    const auto* byte = reinterpret_cast<const unsigned char*>(text);
    const auto* end = byte + length;
    while (byte < end)
    {
        const unsigned char lead = *byte;
        if (lead < 0x80)
        {
            ++byte;
            continue;
        }
        int follow = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the byte after the lead
        if (lead >= 0xC2 && lead <= 0xDF)
            follow = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            follow = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            follow = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return false;
        if (end - byte <= follow || byte[1] < low || byte[1] > high)
            return false;
        for (int k = 2; k <= follow; ++k)
            if (byte[k] < 0x80 || byte[k] > 0xBF)
                return false;
        byte += follow + 1;
    }
    return true;
}

const unsigned parseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

// Takes the parser's events: the first "results" member of the root object goes straight into the
// results reader (or is passed over when the caller wants no results, as is a second one); every
// other value goes into the document's tree. Numbers are converted by convertNumber: one beyond
// the double range refuses the document, or only the stored results when it is inside them. Texts
// (strings and member names) longer than the document may hold are refused, and so are texts of
// the model that are not valid UTF-8.
class DocumentHandler
{
public:
    DocumentHandler(BvJsonDocument& document, BvResultsStreamReader* results, ChunkedInput& input,
                    Refusal& refusal)
        : m_document(document), m_results(results), m_input(input), m_refusal(refusal)
    {
    }

    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        BvJsonNumber number;
        const bool inRange = convertNumber(text, length, number);
        if (m_route == ToResults)
        {
            inRange ? m_results->number(number) : m_results->numberOutOfRange();
            return resultsEvent();
        }
        if (m_route == Skipping)
            return skipScalar();
        if (!inRange)
            return false;
        switch (number.kind)
        {
        case BvJsonNumber::Signed:
            return m_document.Int64(number.i);
        case BvJsonNumber::Unsigned:
            return m_document.Uint64(number.u);
        default:
            return m_document.Double(number.d);
        }
    }

    bool Null()
    {
        if (m_route != ToDocument)
            return otherScalar();
        return m_document.Null();
    }
    bool Bool(bool value)
    {
        if (m_route == ToResults)
        {
            m_results->boolean(value);
            return resultsEvent();
        }
        if (m_route == Skipping)
            return skipScalar();
        return m_document.Bool(value);
    }
    // With numbers parsed as text, these do not come.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        if (!checkText(length, false))
            return false;
        if (m_route != ToDocument)
            return otherScalar();
        if (!isValidUtf8(text, length))
            return refuse(holder() + " that is not valid UTF-8");
        return m_document.String(text, length, copy);
    }
    bool StartObject()
    {
        openName();
        return start(true);
    }
    bool StartArray()
    {
        openName();
        return start(false);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy)
    {
        if (!checkText(length, true))
            return false;
        if (!m_names.empty() && m_namesBeyond == 0)
            m_names.back().assign(text, std::min<std::size_t>(length, 64));
        if (m_route == ToDocument && !isValidUtf8(text, length))
            return refuse("a member name is not valid UTF-8");
        if (m_route == ToResults)
        {
            m_results->key(text, length);
            return true;
        }
        if (m_route == Skipping)
            return true;
        if (m_depth == 1 && length == 7 && std::memcmp(text, "results", 7) == 0)
        {
            // Not in the tree: the first goes to the results reader, a second is passed over.
            ++m_rootMembersLeftOut;
            m_route = !m_resultsMet && m_results ? ToResults : Skipping;
            // The text of stored results is bounded by their arrays, a second member's is not.
            m_input.setCharged(m_resultsMet);
            m_resultsMet = true;
            m_skipDepth = 0;
            return true;
        }
        return m_document.Key(text, length, copy);
    }
    bool EndObject(rapidjson::SizeType members)
    {
        closeName();
        if (m_route != ToDocument)
            return end(true);
        --m_depth;
        return m_document.EndObject(m_depth == 0 ? members - m_rootMembersLeftOut : members);
    }
    bool EndArray(rapidjson::SizeType elements)
    {
        closeName();
        if (m_route != ToDocument)
            return end(false);
        --m_depth;
        return m_document.EndArray(elements);
    }

private:
    enum Route
    {
        ToDocument,
        ToResults,
        Skipping
    };

    bool start(bool object)
    {
        if (m_route == ToResults)
        {
            object ? m_results->startObject() : m_results->startArray();
            return resultsEvent();
        }
        if (m_route == Skipping)
        {
            ++m_skipDepth;
            return true;
        }
        ++m_depth;
        return object ? m_document.StartObject() : m_document.StartArray();
    }
    bool end(bool object)
    {
        if (m_route == ToResults)
        {
            object ? m_results->endObject() : m_results->endArray();
            return resultsEvent();
        }
        if (--m_skipDepth == 0)
            backToDocument();
        return true;
    }
    bool otherScalar()
    {
        if (m_route == ToResults)
        {
            m_results->otherScalar();
            return resultsEvent();
        }
        return skipScalar();
    }
    bool skipScalar()
    {
        if (m_skipDepth == 0)
            backToDocument();
        return true;
    }
    bool resultsEvent()
    {
        if (m_results->finished())
            backToDocument();
        return true;
    }
    void backToDocument()
    {
        m_route = ToDocument;
        m_input.setCharged(true);
    }

    bool checkText(rapidjson::SizeType length, bool name)
    {
        if (length <= BvDocumentSerializer::maxTextBytes)
            return true;
        return refuse((name ? std::string("a text") : holder()) + " of " + std::to_string(length) +
                      " bytes, more than the " + std::to_string(BvDocumentSerializer::maxTextBytes) +
                      " this application accepts");
    }
    bool refuse(const std::string& what)
    {
        m_refusal.message = "BvDocumentSerializer::read: " + what;
        return false;
    }

    // The member whose value (or list of values) the parser is in names a refused text: a stack of
    // names, one per open container to a bounded depth; deeper texts go unnamed.
    void openName()
    {
        if (m_names.size() < maxNamedDepth && m_namesBeyond == 0)
            m_names.push_back(m_names.empty() ? std::string() : m_names.back());
        else
            ++m_namesBeyond;
    }
    void closeName()
    {
        if (m_namesBeyond > 0)
            --m_namesBeyond;
        else if (!m_names.empty())
            m_names.pop_back();
    }
    std::string holder() const
    {
        return m_names.empty() || m_namesBeyond > 0 || m_names.back().empty()
                   ? std::string("a text")
                   : "\"" + m_names.back() + "\" holds a text";
    }

    static constexpr std::size_t maxNamedDepth = 64;

    BvJsonDocument& m_document;
    BvResultsStreamReader* m_results;
    ChunkedInput& m_input;
    Refusal& m_refusal;
    std::vector<std::string> m_names;
    std::size_t m_namesBeyond = 0;
    Route m_route = ToDocument;
    int m_depth = 0;     // of the values in the tree
    int m_skipDepth = 0; // inside a value passed over
    bool m_resultsMet = false;
    rapidjson::SizeType m_rootMembersLeftOut = 0;
};

} // namespace

// The document's numbers are scanned here rather than by RapidJSON, whose scanner refuses valid
// numbers it could not hold in a double (0e400, 400-digit integers, a long mantissa with a large
// negative exponent) before they reach the handler. The grammar is JSON's; the text goes on the
// reader's stack, charged to the parse's budget as RapidJSON's own copy is.
template <>
template <>
void rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, BvJsonAllocator>::ParseNumber<
    parseFlags, ChunkedInput, DocumentHandler>(ChunkedInput& is, DocumentHandler& handler)
{
    const std::size_t start = is.Tell();
    std::size_t length = 0;
    const auto take = [&]
    {
        *stack_.template Push<char>() = is.Take();
        ++length;
    };
    const auto digit = [&] { return is.Peek() >= '0' && is.Peek() <= '9'; };
    const auto digits = [&]
    {
        while (digit())
            take();
    };
    if (is.Peek() == '-')
        take();
    if (is.Peek() == '0')
        take();
    else if (digit())
        digits();
    else
        RAPIDJSON_PARSE_ERROR(kParseErrorValueInvalid, is.Tell());
    if (is.Peek() == '.')
    {
        take();
        if (!digit())
            RAPIDJSON_PARSE_ERROR(kParseErrorNumberMissFraction, is.Tell());
        digits();
    }
    if (is.Peek() == 'e' || is.Peek() == 'E')
    {
        take();
        if (is.Peek() == '+' || is.Peek() == '-')
            take();
        if (!digit())
            RAPIDJSON_PARSE_ERROR(kParseErrorNumberMissExponent, is.Tell());
        digits();
    }
    *stack_.template Push<char>() = '\0';
    const char* text = stack_.template Pop<char>(length + 1);
    if (!handler.RawNumber(text, static_cast<SizeType>(length), true))
        RAPIDJSON_PARSE_ERROR(kParseErrorTermination, start);
}

namespace
{
// Parses the stream into the parse's document, the stored results into results (may be null);
// false on a syntax error, and on a refusal, which is then in refusal. The iterative parser keeps
// deep nesting off the call stack. Raises BvJsonBudgetExceeded when the parse needs more memory than
// its budget, std::runtime_error when the stream fails or is too long.
bool parse(ChunkedInput& input, BvJsonBudgetedParse& json, BvResultsStreamReader* results, Refusal& refusal)
{
    bool parsed = false;
    auto generate = [&](BvJsonDocument& target)
    {
        DocumentHandler handler(target, results, input, refusal);
        parsed = !json.reader.Parse<parseFlags>(input, handler).IsError();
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

void BvDocumentSerializer::read(std::istream& in, BvDocumentContents& contents,
                                BvMeshResultsSnapshot* results)
{
    BvDocumentContents fresh;
    BvMeshResultsSnapshot freshResults;
    // One budget for the text outside the stored results and for everything the parser allocates;
    // the row and text limits keep the contents small (see BvDocumentSerializer.h). Nothing is
    // allocated yet here.
    BvJsonBudgetedParse json(readMemoryLimit.load());
    std::optional<BvResultsStreamReader> resultsReader;
    struct RecordPeak
    {
        const BvJsonMemoryBudget& budget;
        const std::optional<BvResultsStreamReader>& results;
        ~RecordPeak()
        {
            lastReadPeak = budget.peak();
            lastResultsReadPeak = results ? results->peak() : 0;
        }
    } recordPeak{json.budget, resultsReader};
    std::optional<ChunkedInput> input;
    try
    {
        if (remainingSize(in) > std::streamoff(BvDocumentSerializer::maxDocumentBytes))
            throw std::runtime_error(fileTooLarge);
        if (results)
            resultsReader.emplace(readResultsLimit.load());
        input.emplace(in, json.budget);
        Refusal refusal;
        const bool parsed = parse(*input, json, resultsReader ? &*resultsReader : nullptr, refusal);
        // JSON allows no NUL byte outside escapes; the parser took it for the end of the text.
        if (input->stoppedAtNul())
            throw std::runtime_error(malformed);
        if (!refusal.message.empty())
            throw std::runtime_error(refusal.message);
        const BvJsonDocument& document = json.document;
        if (!parsed)
            throw std::runtime_error(malformed);
        if (!document.IsObject())
            throw std::runtime_error("BvDocumentSerializer::read: root is not a JSON object");
        if (isNewerSchema(document))
            throw std::runtime_error(
                "BvDocumentSerializer::read: file schema_version is newer than this application");
        const Value* model = objectMember(&document, "model");
        checkTables(model);

        // The stored results were read with the text, independently of the model.
        if (resultsReader)
            resultsReader->finish(freshResults);
        readModel(model, fresh);
    }
    catch (const std::bad_alloc&)
    {
        // The budget ran out, or the system refused memory: nothing has been touched.
        throw std::runtime_error(input && input->stoppedAtNul() ? malformed : tooLarge);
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

std::size_t BvDocumentReadLimit::resultsMemoryLimit()
{
    return readResultsLimit.load();
}

void BvDocumentReadLimit::setResultsMemoryLimit(std::size_t bytes)
{
    readResultsLimit.store(bytes);
}

std::size_t BvDocumentReadLimit::lastPeak()
{
    return lastReadPeak;
}

std::size_t BvDocumentReadLimit::lastResultsPeak()
{
    return lastResultsReadPeak;
}
