#include "BvDocumentReadLimit.h"
#include "BvDocumentSerializer.h"
#include "DocumentText.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <sstream>
#include <string>

namespace
{
using DocumentTest::readText;
using DocumentTest::writeText;

// Two nodes, one beam, one interface and one step with U, U_rel and a stress pair.
BvMeshResultsSnapshot smallSnapshot()
{
    BvMeshResultsSnapshot s;
    s.nodeX = {0.0, 1.5};
    s.nodeY = {-0.25, 1e-7};
    s.nodeStage = {0, 1};
    BvMeshResultsElement beam;
    beam.kind = 0;
    beam.conn = {0, 1, -1};
    beam.thickness = 9;
    beam.product_index = 2;
    s.elements = {beam};
    BvMeshResultsInterface face;
    face.conn = {0, 1, 0, 1, 0, 1};
    face.flags = 0x20;
    s.interfaces = {face};
    BvHistoryRecord step;
    step.stage = 2;
    step.step = 5;
    step.lambda = 0.30000000000000004;
    step.U.assign(12, 0.1);
    step.U_rel.assign(12, -0.0);
    step.stress.assign(28, 3.0e5);
    step.hasStress = {true, false};
    s.history = {step};
    return s;
}

// The document text as the writer made it before it streamed the results: the whole document as
// one RapidJSON tree, pretty-printed with four spaces and single-line arrays; the model part is
// taken from the writer's text without results.
std::string treeWriterText(const BvDocumentContents& contents, const BvMeshResultsSnapshot& results)
{
    using rapidjson::Value;
    rapidjson::Document document;
    document.Parse<rapidjson::kParseFullPrecisionFlag>(writeText(contents).c_str());
    auto& a = document.GetAllocator();
    const auto numbers = [&a](const std::vector<double>& values)
    {
        Value array(rapidjson::kArrayType);
        for (double v : values)
            array.PushBack(std::isfinite(v) ? Value(v) : Value(rapidjson::kNullType), a);
        return array;
    };
    const auto integers = [&a](const auto& values)
    {
        Value array(rapidjson::kArrayType);
        for (auto v : values)
            array.PushBack(Value(static_cast<int>(v)), a);
        return array;
    };
    Value nodes(rapidjson::kObjectType);
    nodes.AddMember("x", numbers(results.nodeX), a);
    nodes.AddMember("y", numbers(results.nodeY), a);
    nodes.AddMember("stage", integers(results.nodeStage), a);
    Value elements(rapidjson::kArrayType);
    for (const BvMeshResultsElement& e : results.elements)
    {
        Value o(rapidjson::kObjectType);
        o.AddMember("kind", e.kind, a);
        o.AddMember("conn", integers(e.conn), a);
        o.AddMember("stage", e.stage, a);
        o.AddMember("flags", e.flags, a);
        if (e.kind == 0)
            o.AddMember("thickness", e.thickness, a);
        o.AddMember("product_index", e.product_index, a);
        o.AddMember("concrete_product_index", e.concrete_product_index, a);
        o.AddMember("concrete_side", e.concrete_side, a);
        o.AddMember("top_layer_index", e.top_layer_index, a);
        elements.PushBack(o, a);
    }
    Value interfaces(rapidjson::kArrayType);
    for (const BvMeshResultsInterface& f : results.interfaces)
    {
        Value o(rapidjson::kObjectType);
        o.AddMember("conn", integers(f.conn), a);
        o.AddMember("stage", f.stage, a);
        o.AddMember("flags", f.flags, a);
        interfaces.PushBack(o, a);
    }
    Value history(rapidjson::kArrayType);
    for (const BvHistoryRecord& r : results.history)
    {
        Value o(rapidjson::kObjectType);
        o.AddMember("stage", r.stage, a);
        o.AddMember("step", r.step, a);
        o.AddMember("lambda", std::isfinite(r.lambda) ? Value(r.lambda) : Value(rapidjson::kNullType), a);
        const auto values = [&](const char* key, const std::vector<double>& v)
        {
            if (!v.empty())
                o.AddMember(rapidjson::StringRef(key), numbers(v), a);
        };
        const auto flags = [&](const char* key, const std::vector<bool>& v)
        {
            if (!v.empty())
                o.AddMember(rapidjson::StringRef(key), integers(v), a);
        };
        values("U", r.U);
        values("U_rel", r.U_rel);
        values("stress", r.stress);
        flags("hasStress", r.hasStress);
        values("beamForces", r.beamForces);
        flags("hasBeamForces", r.hasBeamForces);
        values("beamStress", r.beamStress);
        flags("hasBeamStress", r.hasBeamStress);
        values("interfaceTractions", r.interfaceTractions);
        flags("hasInterfaceTractions", r.hasInterfaceTractions);
        values("plasticStatus", r.plasticStatus);
        flags("hasPlasticStatus", r.hasPlasticStatus);
        values("reaction", r.reaction);
        flags("hasReaction", r.hasReaction);
        history.PushBack(o, a);
    }
    Value member(rapidjson::kObjectType);
    member.AddMember("node_count", Value(static_cast<uint64_t>(results.nodeX.size())), a);
    member.AddMember("nodes", nodes, a);
    member.AddMember("elements", elements, a);
    member.AddMember("interfaces", interfaces, a);
    member.AddMember("history", history, a);
    if (!results.complete)
        member.AddMember("complete", false, a);
    if (!results.complete && results.stageCount > 0)
        member.AddMember("stage_count", results.stageCount, a);
    document.AddMember("results", member, a);
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    document.Accept(writer);
    return buffer.GetString();
}

// Every odd value a history can hold: non-finite values and factor, signed zeros, the smallest and
// largest doubles, ids at the ends of the int range, all arrays of a step, an unfinished run.
BvMeshResultsSnapshot oddSnapshot()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double huge = std::numeric_limits<double>::max();
    BvMeshResultsSnapshot s = smallSnapshot();
    s.nodeX = {-0.0, tiny};
    s.nodeY = {huge, -2.2250738585072014e-308};
    s.nodeStage = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    BvMeshResultsElement triangle;
    triangle.conn = {1999999, 0, 1, 2147483647, -1, 0};
    triangle.flags = 0x7fffffff;
    triangle.top_layer_index = 99;
    s.elements.push_back(triangle);
    BvHistoryRecord& step = s.history[0];
    step.lambda = nan;
    step.U = {nan, inf, -inf, -0.0, tiny, -tiny, huge, -huge, 1e-310, 0.1, 1.0 / 3.0, 123456789012345678.0};
    step.beamForces = {1e300, -1e-300, 0.5, 2.0, 3.0, 4.0};
    step.hasBeamForces = {false, true};
    step.beamStress = step.beamForces;
    step.hasBeamStress = {true, true};
    step.interfaceTractions = {0.0, -0.0, 7.0, 8.0};
    step.hasInterfaceTractions = {true, false};
    step.plasticStatus = {2.0, 17.0, 0.0, 0.0};
    step.hasPlasticStatus = {true, false};
    step.reaction = {-1.5e5, 2.5e5, 0.0, 0.0, 0.0, 0.0};
    step.hasReaction = {true, false};
    BvHistoryRecord second = step;
    second.stage = 3;
    second.step = 1;
    second.lambda = -inf;
    second.stress.clear();
    second.hasStress.clear();
    s.history.push_back(second);
    s.complete = false;
    s.stageCount = 6;
    return s;
}

// A document whose "results" member is the given text.
BvMeshResultsSnapshot readResults(const std::string& results)
{
    BvMeshResultsSnapshot snapshot;
    readText("{\"results\": " + results + "}", &snapshot);
    return snapshot;
}

// A JSON array of count copies of item.
std::string jsonArrayOf(const std::string& item, std::size_t count)
{
    std::string text;
    text.reserve(item.size() * count + 2);
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? "," : "") + item;
    return "[" + text + "]";
}

// One step of the two-node layout, with the given extra members.
std::string oneStep(const std::string& members)
{
    return "{\"node_count\": 2, \"nodes\": {\"x\": [0, 1], \"y\": [0, 1], \"stage\": [0, 0]}, \"history\": "
           "[{" +
           members + "}]}";
}

// A check that the results were not loaded for the reason given.
std::function<void(const BvMeshResultsSnapshot&)> notLoaded(const std::string& reason)
{
    return [reason](const BvMeshResultsSnapshot& s)
    {
        EXPECT_EQ(s.notLoadedReason, reason);
        EXPECT_TRUE(s.history.empty() && s.elements.empty() && s.nodeX.empty());
    };
}

const std::string beyondRange = "the stored results hold a number beyond the range of doubles";
} // namespace

TEST(BvDocumentSerializer_results, documentWithoutStepsHasNoResultsMember)
{
    BvMeshResultsSnapshot empty = smallSnapshot();
    empty.history.clear();
    EXPECT_EQ(writeText(BvDocumentContents(), &empty), writeText(BvDocumentContents()));

    BvMeshResultsSnapshot read = smallSnapshot();
    readText(writeText(BvDocumentContents()), &read);
    EXPECT_TRUE(read.nodeX.empty() && read.elements.empty() && read.history.empty());
    EXPECT_TRUE(read.complete);
}

TEST(BvDocumentSerializer_results, roundTripKeepsEveryBitAndTheCompleteMark)
{
    for (bool complete : {true, false})
    {
        BvMeshResultsSnapshot written = smallSnapshot();
        written.complete = complete;
        written.stageCount = 6;
        // A diverged value is written as null and read back as NaN; the model stays writable.
        written.history[0].stress[3] = std::numeric_limits<double>::infinity();
        const std::string text = writeText(BvDocumentContents(), &written);
        EXPECT_NE(text.find("\"node_count\": 2"), std::string::npos);
        EXPECT_EQ(text.find("\"complete\"") != std::string::npos, !complete) << text;
        // The stage count tells how far an unfinished run got; complete results keep their layout.
        EXPECT_EQ(text.find("\"stage_count\": 6") != std::string::npos, !complete) << text;

        BvMeshResultsSnapshot read;
        readText(text, &read);
        EXPECT_EQ(read.complete, complete);
        EXPECT_EQ(read.stageCount, complete ? 0 : 6);
        EXPECT_EQ(read.nodeX, written.nodeX);
        EXPECT_EQ(read.nodeY, written.nodeY);
        EXPECT_EQ(read.nodeStage, written.nodeStage);
        ASSERT_EQ(read.elements.size(), 1u);
        EXPECT_EQ(read.elements[0].conn, written.elements[0].conn);
        EXPECT_EQ(read.elements[0].thickness, 9);
        EXPECT_EQ(read.elements[0].product_index, 2);
        ASSERT_EQ(read.interfaces.size(), 1u);
        EXPECT_EQ(read.interfaces[0].flags, 0x20);
        ASSERT_EQ(read.history.size(), 1u);
        const BvHistoryRecord& a = written.history[0];
        const BvHistoryRecord& b = read.history[0];
        EXPECT_EQ(b.stage, 2);
        EXPECT_EQ(b.step, 5);
        EXPECT_EQ(std::memcmp(&a.lambda, &b.lambda, sizeof(double)), 0);
        EXPECT_EQ(b.U, a.U);
        EXPECT_TRUE(std::signbit(b.U_rel[0]));
        EXPECT_TRUE(std::isnan(b.stress[3]));
        std::vector<double> stress = b.stress;
        stress[3] = a.stress[3];
        EXPECT_EQ(stress, a.stress);
        EXPECT_EQ(b.hasStress, a.hasStress);
        EXPECT_TRUE(b.beamForces.empty() && b.hasBeamForces.empty());
        // Written once more, the text is the same.
        EXPECT_EQ(writeText(BvDocumentContents(), &read), text);
    }
}

// Regression guard for the streaming writer: its text is byte for byte what the whole-tree writer
// made of the same history.
TEST(BvDocumentSerializer_results, streamedTextIsTheTreeWritersText)
{
    BvMeshResultsSnapshot noMesh = smallSnapshot();
    noMesh.elements.clear();
    noMesh.interfaces.clear();
    BvMeshResultsSnapshot emptyStep = smallSnapshot();
    emptyStep.history[0] = BvHistoryRecord();
    BvDocumentContents named;
    named.customer = "Ä \"quoted\" \\ tab\t";
    const struct
    {
        const char* name;
        BvDocumentContents contents;
        BvMeshResultsSnapshot results;
    } cases[] = {
        {"small", BvDocumentContents(), smallSnapshot()},
        {"odd values", named, oddSnapshot()},
        {"no elements or interfaces", BvDocumentContents(), noMesh},
        {"a step without arrays", BvDocumentContents(), emptyStep},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeText(c.contents, &c.results), treeWriterText(c.contents, c.results));
    }
}

// The stage count of an unfinished run is a positive int; any other value leaves it not known.
TEST(BvDocumentSerializer_results, stageCountIsAPositiveIntOrNotKnown)
{
    const struct
    {
        const char* value;
        int expected;
    } cases[] = {{"6", 6},     {"0", 0},    {"-3", 0},  {"1e30", 0},
                 {"\"6\"", 0}, {"true", 0}, {"[6]", 0}, {"null", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        const BvMeshResultsSnapshot s = readResults(std::string("{\"complete\": false, \"stage_count\": ") +
                                                    c.value + ", \"history\": [{}]}");
        EXPECT_EQ(s.stageCount, c.expected);
    }
}

// What the reader makes of damaged or hostile "results" members.
TEST(BvDocumentSerializer_results, damagedMembersBecomeDefaultsOrEmptyVectors)
{
    const std::string u12 = jsonArrayOf("0.5", 12);
    const std::string stress28 = jsonArrayOf("1", 28);
    struct Case
    {
        const char* name;
        std::string results;
        std::function<void(const BvMeshResultsSnapshot&)> check;
    };
    const Case cases[] = {
        {"short U is dropped", oneStep("\"U\": " + jsonArrayOf("0.5", 11) + ", \"U_rel\": " + u12),
         [](const BvMeshResultsSnapshot& s)
         {
             ASSERT_EQ(s.history.size(), 1u);
             EXPECT_TRUE(s.history[0].U.empty());
             EXPECT_EQ(s.history[0].U_rel.size(), 12u);
         }},
        {"null in a value array reads as NaN", oneStep("\"U\": [null" + u12.substr(4)),
         [](const BvMeshResultsSnapshot& s)
         {
             ASSERT_EQ(s.history[0].U.size(), 12u);
             EXPECT_TRUE(std::isnan(s.history[0].U[0]));
             EXPECT_EQ(s.history[0].U[1], 0.5);
         }},
        {"values without their mask are dropped", oneStep("\"stress\": " + stress28 + ", \"hasStress\": [1]"),
         [](const BvMeshResultsSnapshot& s)
         { EXPECT_TRUE(s.history[0].stress.empty() && s.history[0].hasStress.empty()); }},
        {"mask without its values is dropped", oneStep("\"stress\": [1], \"hasStress\": [1, 0]"),
         [](const BvMeshResultsSnapshot& s)
         { EXPECT_TRUE(s.history[0].stress.empty() && s.history[0].hasStress.empty()); }},
        {"mask reads integers other than 0 as true",
         oneStep("\"reaction\": " + jsonArrayOf("2", 6) + ", \"hasReaction\": [2, 0.5]"),
         [](const BvMeshResultsSnapshot& s) {
             EXPECT_EQ(s.history[0].hasReaction, (std::vector<bool>{true, false}));
         }},
        // Written again, node_count would be the node list's length and the arrays would no longer fit.
        {"node count other than the node list drops the step arrays",
         "{\"node_count\": 2, \"nodes\": {\"x\": [0]}, \"history\": [{\"U\": " + u12 + "}]}",
         [](const BvMeshResultsSnapshot& s)
         {
             ASSERT_EQ(s.history.size(), 1u);
             EXPECT_TRUE(s.history[0].U.empty());
         }},
        {"non-object step gets the defaults", "{\"node_count\": 0, \"history\": [5], \"elements\": [true]}",
         [](const BvMeshResultsSnapshot& s)
         {
             ASSERT_EQ(s.history.size(), 1u);
             EXPECT_EQ(s.history[0].step, 0);
             ASSERT_EQ(s.elements.size(), 1u);
             EXPECT_EQ(s.elements[0].kind, 1);
             EXPECT_EQ(s.elements[0].top_layer_index, -1);
         }},
        {"element kind 5, no thickness, no product index",
         "{\"elements\": [{\"kind\": 5, \"conn\": [0, 1, 2, 3, 4, 5]}, {\"kind\": 0, \"conn\": [0, 1, 2]}], "
         "\"history\": [{}]}",
         [](const BvMeshResultsSnapshot& s)
         {
             ASSERT_EQ(s.elements.size(), 2u);
             EXPECT_EQ(s.elements[0].kind, 5);
             EXPECT_EQ(s.elements[1].thickness, 0);
             EXPECT_EQ(s.elements[1].product_index, -1);
         }},
        {"numbers outside the int range are no numbers",
         "{\"nodes\": {\"x\": [0, 1], \"y\": [0, \"a\"], \"stage\": [0, 3e9, -2.7]}, "
         "\"elements\": [{\"conn\": [1e10, 1, 2], \"stage\": 4294967297}], \"history\": [{}]}",
         [](const BvMeshResultsSnapshot& s)
         {
             EXPECT_EQ(s.nodeY, (std::vector<double>{0.0}));
             EXPECT_EQ(s.nodeStage, (std::vector<int>{0, -2}));
             ASSERT_EQ(s.elements.size(), 1u);
             EXPECT_EQ(s.elements[0].conn, (std::vector<int>{1, 2}));
             EXPECT_EQ(s.elements[0].stage, 0);
         }},
        {"complete mark: only false counts", "{\"complete\": 0, \"history\": [{}]}",
         [](const BvMeshResultsSnapshot& s) { EXPECT_TRUE(s.complete); }},
        // Unusable results are not loaded, and say why.
        {"results that are not an object", "[1, 2]", notLoaded("the stored results are not an object")},
        {"a first results member that is not an object", "7, \"results\": " + oneStep(""),
         notLoaded("the stored results are not an object")},
        {"a history that is not an array", "{\"history\": {\"0\": {}}}",
         notLoaded("the step history of the stored results is not an array")},
        {"a history that is a number", "{\"history\": 3}",
         notLoaded("the step history of the stored results is not an array")},
        {"a first history that is empty", "{\"history\": [], \"history\": [{}]}",
         notLoaded("the stored results hold no steps")},
        {"no history", "{\"node_count\": 0}", notLoaded("the stored results hold no steps")},
        // Numbers beyond the double range drop the results only; finite ones are read, however
        // they are written.
        {"a number just beyond the double range", oneStep("\"lambda\": 1.8e308"), notLoaded(beyondRange)},
        {"a number beyond the double range by its exponent", oneStep("\"U\": [1e309]"),
         notLoaded(beyondRange)},
        {"a 400-digit integer", oneStep("\"stage\": 1" + std::string(400, '0')), notLoaded(beyondRange)},
        {"a negative number beyond the range", "{\"node_count\": -1e400, \"history\": [{}]}",
         notLoaded(beyondRange)},
        {"finite numbers with huge exponents and mantissas",
         oneStep("\"lambda\": 0e400, \"U\": [0.0e99999, -0, 1" + std::string(9999, '0') + "e-10000, " +
                 jsonArrayOf("0", 9).substr(1)),
         [](const BvMeshResultsSnapshot& s)
         {
             ASSERT_TRUE(s.notLoadedReason.empty()) << s.notLoadedReason;
             ASSERT_EQ(s.history[0].U.size(), 12u);
             EXPECT_EQ(s.history[0].lambda, 0.0);
             EXPECT_EQ(s.history[0].U[0], 0.0);
             EXPECT_TRUE(std::signbit(s.history[0].U[1])); // -0 as -0.0 is
             EXPECT_EQ(s.history[0].U[2], 0.1);
         }},
        // An id list longer than its kind has is refused while it is read, not kept to its end.
        {"a beam with four node ids",
         "{\"elements\": [{\"kind\": 0, \"conn\": [0, 1, 2, 0]}], \"history\": [{}]}",
         notLoaded("element 0 of the stored results has more than 3 node ids")},
        {"a triangle with seven node ids",
         "{\"elements\": [{}, {\"conn\": [0, 1, 2, 3, 4, 5, 0]}], \"history\": [{}]}",
         notLoaded("element 1 of the stored results has more than 6 node ids")},
        {"an interface with seven node ids",
         "{\"interfaces\": [{\"conn\": [0, 1, 2, 3, 4, 5, 0]}], \"history\": [{}]}",
         notLoaded("interface 0 of the stored results has more than 6 node ids")},
        // Results stored before the stage count was: the count is not known.
        {"no stage count", "{\"complete\": false, \"history\": [{}]}",
         [](const BvMeshResultsSnapshot& s)
         {
             EXPECT_FALSE(s.complete);
             EXPECT_EQ(s.stageCount, 0);
         }},
        // 3074457345618258603 * 6 wraps to 2 in 64 bits: a two-element "U" must not pass.
        {"node count whose product wraps",
         "{\"node_count\": 3074457345618258603, \"history\": [{\"U\": [0, 0], \"U_rel\": [0, 0]}]}",
         [](const BvMeshResultsSnapshot& s)
         {
             EXPECT_TRUE(s.history.empty());
             EXPECT_NE(s.notLoadedReason.find("nodes"), std::string::npos) << s.notLoadedReason;
         }},
        // The streaming reader's own paths: order, lengths met on the way, nested values, repeats.
        {"members in any order: step arrays are placed once the node list is known",
         "{\"history\": [{\"U\": " + u12 + "}], \"nodes\": {\"x\": [0, 1]}, \"node_count\": 2}",
         [](const BvMeshResultsSnapshot& s)
         {
             ASSERT_EQ(s.history.size(), 1u);
             EXPECT_EQ(s.history[0].U, std::vector<double>(12, 0.5));
         }},
        {"step array longer than the node count is dropped",
         oneStep("\"U\": " + jsonArrayOf("0.5", 13) + ", \"U_rel\": " + u12),
         [](const BvMeshResultsSnapshot& s)
         {
             ASSERT_EQ(s.history.size(), 1u);
             EXPECT_TRUE(s.history[0].U.empty());
             EXPECT_EQ(s.history[0].U_rel.size(), 12u);
         }},
        {"nested values are elements that are not numbers",
         "{\"node_count\": 2, \"nodes\": {\"x\": [0, [5, 6], 1], \"stage\": [{}, 0, 0]}, \"history\": "
         "[{\"U\": [[1], {\"a\": [2]}, " +
             jsonArrayOf("0.5", 10).substr(1) + ", \"stress\": " + stress28 + ", \"hasStress\": [[1], 1]}]}",
         [](const BvMeshResultsSnapshot& s)
         {
             EXPECT_EQ(s.nodeX, (std::vector<double>{0.0, 1.0}));
             EXPECT_EQ(s.nodeStage, (std::vector<int>{0, 0}));
             ASSERT_EQ(s.history.size(), 1u);
             ASSERT_EQ(s.history[0].U.size(), 12u);
             EXPECT_TRUE(std::isnan(s.history[0].U[0]) && std::isnan(s.history[0].U[1]));
             EXPECT_EQ(s.history[0].U[2], 0.5);
             EXPECT_EQ(s.history[0].hasStress, (std::vector<bool>{false, true}));
         }},
        {"the first of two same-named members counts",
         "{\"node_count\": 2, \"node_count\": 7, \"nodes\": {\"x\": [0, 1], \"x\": [5]}, \"history\": "
         "[{\"stage\": 4, \"stage\": 5, \"U\": " +
             u12 + ", \"U\": [1]}]}",
         [](const BvMeshResultsSnapshot& s)
         {
             EXPECT_EQ(s.nodeX, (std::vector<double>{0.0, 1.0}));
             ASSERT_EQ(s.history.size(), 1u);
             EXPECT_EQ(s.history[0].stage, 4);
             EXPECT_EQ(s.history[0].U.size(), 12u);
         }},
        {"a second results member is passed over", oneStep("\"U\": " + u12) + ", \"results\": [1]",
         [](const BvMeshResultsSnapshot& s)
         {
             ASSERT_EQ(s.history.size(), 1u);
             EXPECT_EQ(s.history[0].U.size(), 12u);
         }},
        {"too many steps are refused before any record",
         "{\"history\": " + jsonArrayOf("0", BvDocumentSerializer::maxResultSteps + 1) + "}",
         [](const BvMeshResultsSnapshot& s)
         {
             EXPECT_TRUE(s.history.empty());
             EXPECT_EQ(s.notLoadedReason,
                       "the stored results hold 100001 steps, more than the 100000 this application reads");
         }},
        {"too many elements are refused before any record",
         "{\"elements\": " + jsonArrayOf("0", BvDocumentSerializer::maxResultElements + 1) + "}",
         [](const BvMeshResultsSnapshot& s)
         {
             EXPECT_TRUE(s.elements.empty());
             EXPECT_NE(s.notLoadedReason.find(std::to_string(BvDocumentSerializer::maxResultElements + 1) +
                                              " elements"),
                       std::string::npos);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.check(readResults(c.results));
    }
}

TEST(BvDocumentSerializer_results, refusedResultsStillReadTheModel)
{
    for (const char* results : {"{\"node_count\": 2000001}", "{\"history\": [{\"lambda\": 1e400}]}", "[]"})
    {
        SCOPED_TRACE(results);
        BvMeshResultsSnapshot snapshot;
        const BvDocumentContents contents = readText(
            std::string("{\"results\": ") + results + ", \"model\": {\"gamma_generic\": 2.5}}", &snapshot);
        EXPECT_EQ(contents.gammaGeneric, 2.5);
        EXPECT_FALSE(snapshot.notLoadedReason.empty());
    }
}

TEST(BvDocumentSerializer_results, resultsTooLargeToOpenAgainAreLeftOutOfTheSave)
{
    // Under a small results memory limit the results would make a file that cannot be opened
    // again: the model is saved alone and the note says why.
    BvMeshResultsSnapshot results = smallSnapshot();
    results.history.resize(400, results.history[0]);
    const std::size_t previous = BvDocumentReadLimit::resultsMemoryLimit();
    BvDocumentReadLimit::setResultsMemoryLimit(256 * 1024);
    std::ostringstream out;
    const std::string note = BvDocumentSerializer::write(out, BvDocumentContents(), &results);
    BvDocumentReadLimit::setResultsMemoryLimit(previous);
    EXPECT_EQ(out.str(), writeText(BvDocumentContents()));
    EXPECT_EQ(note.rfind("Results were not saved: ", 0), 0u) << note;
    EXPECT_NE(note.find("; run the analysis again after opening."), std::string::npos);

    std::ostringstream small;
    EXPECT_EQ(BvDocumentSerializer::write(small, BvDocumentContents(), &results), "");
}

// The records of stored results have their own memory limit: beyond it they are not loaded, and the
// model is read as usual.
TEST(BvDocumentSerializer_results, resultsBeyondTheirMemoryLimitAreNotLoaded)
{
    BvMeshResultsSnapshot results = smallSnapshot();
    results.history.resize(400, results.history[0]);
    BvDocumentContents contents;
    contents.gammaGeneric = 2.5;
    const std::string text = writeText(contents, &results);
    const std::size_t previous = BvDocumentReadLimit::resultsMemoryLimit();
    BvDocumentReadLimit::setResultsMemoryLimit(64 * 1024);
    BvMeshResultsSnapshot read;
    const BvDocumentContents model = readText(text, &read);
    BvDocumentReadLimit::setResultsMemoryLimit(previous);
    EXPECT_EQ(model.gammaGeneric, 2.5);
    EXPECT_TRUE(read.history.empty() && read.nodeX.empty() && read.elements.empty());
    EXPECT_EQ(read.notLoadedReason,
              "the stored results need more than the 6.1e-05 GiB of memory this application reads them into");
}

// Regression: the text of stored results counted against the document's read budget, so results of
// a fine model were refused, or not saved at all. It counts against nothing now but the records'
// own limit, also when the caller asks for the model only.
TEST(BvDocumentSerializer_results, resultsTextIsNotChargedToTheDocumentBudget)
{
    BvMeshResultsSnapshot results = smallSnapshot();
    results.history.resize(2000, results.history[0]);
    const std::string text = writeText(BvDocumentContents(), &results);
    ASSERT_GT(text.size(), 1000000u);
    const std::size_t previous = BvDocumentReadLimit::memoryLimit();
    BvDocumentReadLimit::setMemoryLimit(256 * 1024);
    BvMeshResultsSnapshot read;
    EXPECT_NO_THROW(readText(text, &read));
    EXPECT_NO_THROW(readText(text));
    BvDocumentReadLimit::setMemoryLimit(previous);
    EXPECT_EQ(read.history.size(), 2000u);
    EXPECT_EQ(writeText(BvDocumentContents(), &read), text);
}
