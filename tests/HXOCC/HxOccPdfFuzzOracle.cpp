/*
 * Turns arbitrary bytes into a PDF page and build options, runs the shape builder on them and
 * reports in words what the result breaks, or an empty string when nothing is wrong. A private
 * reader hands out bytes, and numbers built from them, to decode, which fills the page header,
 * options, group table and then primitives until the bytes run out. inconsistency checks the
 * counts and compounds of any result. refusalOfUnselected checks one kind of refusal against the
 * selection. checkBytes chains the three steps and puts inconsistency first.
 */
#include "HxOccPdfFuzzOracle.h"

#include "HxOccPdfShapeBuilder.h"

#include <BRepCheck_Analyzer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace HxOccPdfFuzz
{
namespace
{
class ByteReader
{
public:
    ByteReader(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}
    bool atEnd() const { return m_at >= m_size; }
    // Past the end it yields 0 instead of reading further, so decoding never leaves the buffer and
    // short inputs simply take the zero branch of every choice.
    std::uint8_t byte() { return m_at < m_size ? m_bytes[m_at++] : 0; }
    double rawDouble()
    {
        std::uint8_t raw[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        for (std::uint8_t& b : raw)
            b = byte();
        // The eight bytes are copied into the double in host byte order, so any bit pattern, NaN
        // payloads included, can come out.
        double value;
        std::memcpy(&value, raw, sizeof value);
        return value;
    }
    // A number: mostly small values on a quarter grid, so that end points meet, sometimes a special
    // value or raw bits.
    double number()
    {
        const std::uint8_t tag = byte();
        switch (tag)
        {
        case 0xF8:
            return std::numeric_limits<double>::quiet_NaN();
        case 0xF9:
            return std::numeric_limits<double>::infinity();
        case 0xFA:
            return -std::numeric_limits<double>::infinity();
        case 0xFB:
            return std::numeric_limits<double>::denorm_min();
        case 0xFC:
            return 1e308;
        case 0xFD:
            return -1e308;
        case 0xFE:
        case 0xFF:
            return rawDouble();
        default:
            // Tags 0 to 247 give steps of a quarter from -31 to 30.75; for example tag 128 gives
            // (128 - 124) / 4 = 1.
            return (static_cast<int>(tag) - 124) / 4.0;
        }
    }

private:
    const std::uint8_t* m_bytes;
    std::size_t m_size;
    std::size_t m_at = 0;
};
} // namespace

Input decode(const std::uint8_t* bytes, std::size_t size)
{
    ByteReader in(bytes, size);
    Input input;
    HxOccPdfVectorData& data = input.data;
    HxOccPdfBuildOptions& options = input.options;
    // An empty input gives flags 0: no options, rotation 0, the 600 x 800 page with unit 1, one
    // group and no primitives.
    const std::uint8_t flags = in.byte();
    options.splitByGroup = flags & 1;
    options.makeWires = flags & 2;
    options.removeDuplicates = flags & 4;
    // Mostly a sane page, so that the build gets past the validation.
    const bool specialPage = flags & 8;
    const int rotations[] = {0, 90, 180, 270, 0, 90, 180, -90};
    // Bits 4 to 6 pick the rotation; index 7 gives -90, which the builder refuses as a rotation.
    data.rotation = rotations[(flags >> 4) & 7];
    data.cropX0 = specialPage ? in.number() : 0.0;
    data.cropY0 = specialPage ? in.number() : 0.0;
    data.cropX1 = specialPage ? in.number() : 600.0;
    data.cropY1 = specialPage ? in.number() : 800.0;
    data.userUnit = specialPage ? in.number() : 1.0;
    const std::uint8_t optionFlags = in.byte();
    options.scale = optionFlags & 1 ? in.number() : 1.0;
    options.snapTolerance = optionFlags & 2 ? in.number() : 0.0;
    options.minimumSize = optionFlags & 4 ? in.number() : 0.0;
    options.planeOffset = optionFlags & 8 ? in.number() : 0.0;
    options.plane = (optionFlags >> 4) & 3;
    if (optionFlags & 64)
    {
        // At most three selections, each a signed byte reduced to -5..5, so a selection can name a
        // negative group or one beyond the table of one to four groups.
        const int count = in.byte() % 4;
        for (int i = 0; i < count; ++i)
            options.selectedGroups.push_back(static_cast<std::int8_t>(in.byte()) % 6);
    }
    const int groupCount = 1 + in.byte() % 4;
    for (int g = 0; g < groupCount; ++g)
    {
        HxOccPdfVectorData::group_t group;
        // A signed byte times three spans -384 to 381, so red also leaves the 0..255 range.
        group.red = static_cast<std::int8_t>(in.byte()) * 3;
        group.green = in.byte();
        group.blue = in.byte();
        if (in.byte() & 1)
            group.name = "group " + std::to_string(g);
        data.groups.push_back(group);
    }
    while (!in.atEnd())
    {
        const std::uint8_t head = in.byte();
        // Rarely an unknown verb or a group outside the table, to reach the validation.
        const int verb = head == 0xFF ? 2 : head & 1;
        // 0xFE names the group one past the last entry of the table.
        const int group = head == 0xFE ? groupCount : (head >> 1) % groupCount;
        data.verbs.push_back(verb);
        data.groupIndices.push_back(group);
        const int numbers = verb == 1 ? 8 : 4;
        for (int i = 0; i < numbers; ++i)
            data.coordinates.push_back(in.number());
    }
    return input;
}

std::string inconsistency(bool built, const HxOccPdfBuildResult& result)
{
    // Checked first, so a result whose answer and message disagree is reported before anything is
    // counted.
    if (built != result.message.empty())
        return "the answer " + std::string(built ? "true" : "false") + " disagrees with the message \"" +
               result.message + "\"";
    if (!built)
        return {};
    // Every primitive must fall into exactly one bucket: dropped for one reason, or built as an
    // edge.
    const std::uint64_t counted = result.unselectedCount + result.tooSmallCount + result.collapsedCount +
                                  result.duplicateCount + result.failedEdgeCount + result.edgeCount;
    if (counted != result.primitiveCount)
        return "counted " + std::to_string(counted) + " of " + std::to_string(result.primitiveCount) +
               " primitives";
    if (result.shapes.size() != result.labels.size() || result.shapes.size() != result.shapeGroups.size())
        return "shapes, labels and groups differ in number";
    TopTools_IndexedMapOfShape distinct;
    std::uint64_t occurrences = 0;
    std::uint64_t inWires = 0;
    for (const auto& shape : result.shapes)
    {
        if (!shape || shape->IsNull())
            return "an empty shape";
        if (!BRepCheck_Analyzer(shape->GetShape()).IsValid())
            return "an invalid compound";
        // Edges inside wires are also found by this walk, so occurrences counts each edge once per
        // compound that holds it; matching the distinct count means that no edge sits in two
        // compounds.
        for (TopExp_Explorer it(shape->GetShape(), TopAbs_EDGE); it.More(); it.Next())
        {
            ++occurrences;
            distinct.Add(it.Current());
        }
        // Counts edges reached through wires only, so that adding the loose edges must give back
        // the built edges.
        for (TopExp_Explorer it(shape->GetShape(), TopAbs_WIRE); it.More(); it.Next())
            for (TopExp_Explorer e(it.Current(), TopAbs_EDGE); e.More(); e.Next())
                ++inWires;
    }
    if (occurrences != result.edgeCount || static_cast<std::uint64_t>(distinct.Extent()) != result.edgeCount)
        return "the compounds hold " + std::to_string(occurrences) + " edges (" +
               std::to_string(distinct.Extent()) + " distinct) for " + std::to_string(result.edgeCount) +
               " built";
    if (inWires + result.looseEdgeCount != result.edgeCount)
        return "edges in wires and loose edges do not add up to the built edges";
    return {};
}

std::string refusalOfUnselected(const Input& input, const HxOccPdfBuildResult& result)
{
    const std::string prefix = "primitive ";
    const std::string coordinateRefusal = " has a coordinate that is not finite";
    // Only refusals of the form "primitive N has a coordinate that is not finite..." are examined;
    // any other message passes.
    if (result.message.compare(0, prefix.size(), prefix) != 0 ||
        result.message.find(coordinateRefusal) == std::string::npos)
        return {};
    // stoul reads the leading digits after the prefix and stops at the following space.
    const std::size_t primitive = std::stoul(result.message.substr(prefix.size()));
    if (primitive >= input.data.groupIndices.size())
        return "the refusal names primitive " + std::to_string(primitive) + ", which does not exist";
    const std::vector<int>& selection = input.options.selectedGroups;
    const int group = input.data.groupIndices[primitive];
    // An empty selection means every group is imported, so any refused coordinate is legitimate
    // then.
    if (selection.empty() || std::find(selection.begin(), selection.end(), group) != selection.end())
        return {};
    return "a coordinate of primitive " + std::to_string(primitive) + " refused the page, but its group " +
           std::to_string(group) + " is not selected";
}

std::string checkBytes(const std::uint8_t* bytes, std::size_t size)
{
    const Input input = decode(bytes, size);
    HxOccPdfBuildResult result;
    const bool built = HxOccPdfShapeBuilder::Build(input.data, input.options, result);
    const std::string inconsistent = inconsistency(built, result);
    // A broken result is reported in preference to a refusal of an unselected primitive.
    return inconsistent.empty() ? refusalOfUnselected(input, result) : inconsistent;
}
} // namespace HxOccPdfFuzz
