/*
 * Reads the stored results value of a document file into a BvMeshResultsSnapshot from a stream of
 * JSON parse events, without building a tree, within a byte budget. The event methods keep a stack
 * of frames, one per open container. A frame's type says what the container is, and its target
 * points at the vector that its numbers go to. Unknown members, duplicate members and nested
 * values that nothing reads get SkippedValue frames, which only track depth. Each allocation is
 * charged against the limit before it is made. Going over the limit, running out of memory or
 * passing a count limit calls refuse(), which drops what was read but lets the counting go on.
 * finish(), called after the last event, either picks one reason for not loading, or keeps only
 * the step arrays of exactly node-based length and hands the snapshot over. memoryBound gives the
 * most the reader charges to read a given snapshot back in the writer's order.
 */
#include "BvResultsStreamReader.h"

#include "BvDocumentSerializer.h"
#include "BvStringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace
{
// The kinds of open container. ResultsObject is the top object. The List types are the elements,
// interfaces and history arrays, whose entries become records, and the Object types are those
// records. NumberArray is a list of numbers stored into a target, and SkippedValue is any
// container read only for its depth.
enum FrameType
{
    ResultsObject,
    NodesObject,
    ElementList,
    ElementObject,
    InterfaceList,
    InterfaceObject,
    StepList,
    StepObject,
    NumberArray,
    SkippedValue
};

// How an array of numbers keeps its elements.
enum ArrayKind
{
    Coordinates, // every number; other elements are left out
    Integers,    // every number in the int range after truncation; other elements are left out
    NodeValues,  // every element, NaN for one that is not a number
    Mask         // every element: true for an integer other than 0
};

// The members each object reads, by position; any other member is skipped.
const char* const resultsMembers[] = {"node_count", "nodes",    "elements",   "interfaces",
                                      "history",    "complete", "stage_count"};
// These are positions in resultsMembers, so memberIndex's result compares directly with them; the
// two lists must keep the same order.
enum ResultsMember
{
    NodeCount,
    Nodes,
    Elements,
    Interfaces,
    History,
    Complete,
    StageCount
};
// openMember reads position 2 (stage) as integers and positions 0 and 1 as coordinates.
const char* const nodesMembers[] = {"x", "y", "stage"};
// Position 1 (conn) is the only array member. memberScalar's field table and openMember's conn
// test both rely on this order.
const char* const elementMembers[] = {"kind",
                                      "conn",
                                      "stage",
                                      "flags",
                                      "thickness",
                                      "product_index",
                                      "concrete_product_index",
                                      "concrete_side",
                                      "top_layer_index"};
// Here conn is at position 0, stage at 1 and flags at 2, as memberScalar and openMember test them.
const char* const interfaceMembers[] = {"conn", "stage", "flags"};
// After "stage", "step" and "lambda": the arrays of a step, values and masks, as the writer orders them.
const char* const stepMembers[] = {"stage",
                                   "step",
                                   "lambda",
                                   "U",
                                   "U_rel",
                                   "stress",
                                   "hasStress",
                                   "beamForces",
                                   "hasBeamForces",
                                   "beamStress",
                                   "hasBeamStress",
                                   "interfaceTractions",
                                   "hasInterfaceTractions",
                                   "plasticStatus",
                                   "hasPlasticStatus",
                                   "reaction",
                                   "hasReaction"};
// Members from this position on are arrays. k = member - firstStepArray indexes valuesPerNode and
// stepArray; for example, "stress" at position 5 gives k = 2.
const int firstStepArray = 3;

// Keys arrive as a pointer and a length without a terminating zero, so a name matches only when
// both its length and its bytes agree.
template <std::size_t N> int memberIndex(const char* const (&names)[N], const char* text, std::size_t length)
{
    for (std::size_t k = 0; k < N; ++k)
        if (std::strlen(names[k]) == length && std::memcmp(names[k], text, length) == 0)
            return static_cast<int>(k);
    return -1;
}

// Values per node of each step array, in the order of stepMembers from firstStepArray.
const uint64_t valuesPerNode[] = {6, 6, 14, 1, 3, 1, 3, 1, 2, 1, 2, 1, 3, 1};

// Exactly one of the two pointers is set: values for a value array, or mask for its has... array.
struct StepArray
{
    std::vector<double>* values;
    std::vector<bool>* mask;
};

// The array of a step that stepMembers[firstStepArray + k] names.
StepArray stepArray(BvHistoryRecord& record, int k)
{
    // k follows stepMembers from firstStepArray onward; the default case is k = 13, hasReaction.
    switch (k)
    {
    case 0:
        return {&record.U, nullptr};
    case 1:
        return {&record.U_rel, nullptr};
    case 2:
        return {&record.stress, nullptr};
    case 3:
        return {nullptr, &record.hasStress};
    case 4:
        return {&record.beamForces, nullptr};
    case 5:
        return {nullptr, &record.hasBeamForces};
    case 6:
        return {&record.beamStress, nullptr};
    case 7:
        return {nullptr, &record.hasBeamStress};
    case 8:
        return {&record.interfaceTractions, nullptr};
    case 9:
        return {nullptr, &record.hasInterfaceTractions};
    case 10:
        return {&record.plasticStatus, nullptr};
    case 11:
        return {nullptr, &record.hasPlasticStatus};
    case 12:
        return {&record.reaction, nullptr};
    default:
        return {nullptr, &record.hasReaction};
    }
}

// Integer kinds convert exactly up to 2^53 and are rounded beyond that.
double toDouble(const BvJsonNumber& number)
{
    switch (number.kind)
    {
    case BvJsonNumber::Signed:
        return static_cast<double>(number.i);
    case BvJsonNumber::Unsigned:
        return static_cast<double>(number.u);
    default:
        return number.d;
    }
}

// A number as an int when it is one after truncation toward zero.
bool toInt(const BvJsonNumber& number, int& result)
{
    // Example: 3.9 gives 3 and -2.5 gives -2. A NaN, or a value beyond the int range, fails the
    // comparison, and result is left untouched.
    const double truncated = std::trunc(toDouble(number));
    if (!(truncated >= std::numeric_limits<int>::min() && truncated <= std::numeric_limits<int>::max()))
        return false;
    result = static_cast<int>(truncated);
    return true;
}

// A count: not negative, truncated toward zero, within 64-bit signed integers; 0 otherwise.
uint64_t toCount(const BvJsonNumber& number)
{
    // Example: 12.7 gives 12, -3 gives 0 and 1e19 gives 0; a NaN fails both comparisons and gives
    // 0.
    const int64_t largest = std::numeric_limits<int64_t>::max();
    if (number.kind == BvJsonNumber::Unsigned)
        return number.u <= static_cast<uint64_t>(largest) ? number.u : 0;
    if (number.kind == BvJsonNumber::Signed)
        return number.i >= 0 ? static_cast<uint64_t>(number.i) : 0;
    const double truncated = std::trunc(number.d);
    // 2^63 is the first double above the largest int64.
    return truncated >= 0.0 && truncated < 9223372036854775808.0 ? static_cast<uint64_t>(truncated) : 0;
}

// Only integer-kind numbers can be true, so a mask element written as 1.0 reads as false.
bool isTrueMask(const BvJsonNumber& number)
{
    return (number.kind == BvJsonNumber::Signed && number.i != 0) ||
           (number.kind == BvJsonNumber::Unsigned && number.u != 0);
}

// Bytes of capacity elements of bitsPerElement bits, rounded up.
std::size_t bytesOf(std::size_t capacity, std::size_t bitsPerElement)
{
    // Example: 17 bools take (17 + 7) / 8 = 3 bytes, and 4 doubles take 32 bytes.
    return (capacity * bitsPerElement + 7) / 8;
}

template <typename Vector> std::size_t bitsPerElement(const Vector&)
{
    return 8 * sizeof(typename Vector::value_type);
}
// vector<bool> packs its elements, so it is charged one bit per element.
std::size_t bitsPerElement(const std::vector<bool>&)
{
    return 1;
}

template <typename Vector> std::size_t heldBytes(const Vector& values)
{
    return bytesOf(values.capacity(), bitsPerElement(values));
}

// Swapping with an empty vector gives the block back, whereas clear() would keep the capacity.
template <typename Vector> void freeVector(Vector& values)
{
    Vector().swap(values);
}

// Marks a length that no node count fixes; frame.expected and perNode use it.
const uint64_t unknownLength = std::numeric_limits<uint64_t>::max();

// Smallest capacity a growing array takes.
const std::size_t firstCapacity = 16;
} // namespace

BvResultsStreamReader::BvResultsStreamReader(std::size_t memoryLimit) : m_limit(memoryLimit)
{
    m_frames.reserve(8);
}

BvResultsStreamReader::~BvResultsStreamReader() = default;

// True once the top value has begun and every container it opened has closed; a top-level scalar
// finishes with its single event.
bool BvResultsStreamReader::finished() const
{
    return m_started && m_frames.empty();
}

// The test is written as a subtraction so that it cannot overflow, which holds while m_used stays
// within m_limit. Example: with a limit of 1000 and 900 bytes used, a charge of 200 is refused.
// m_peak keeps the highest total reached.
bool BvResultsStreamReader::charge(std::size_t bytes)
{
    if (bytes > m_limit - m_used)
    {
        m_overBudget = true;
        refuse();
        return false;
    }
    m_used += bytes;
    m_peak = std::max(m_peak, m_used);
    return true;
}

// Example for doubles: with capacity 16 and wanted 17, the new capacity is max(17, 32, 16) = 32.
// That charges 256 bytes first and returns the old 128 after the reserve. A wanted size within the
// current capacity charges nothing.
template <typename Vector> bool BvResultsStreamReader::makeRoom(Vector& values, std::size_t wanted)
{
    if (wanted <= values.capacity())
        return true;
    // Twice the capacity while the length is open, which keeps growth linear.
    const std::size_t capacity = std::max({wanted, 2 * values.capacity(), firstCapacity});
    const std::size_t held = heldBytes(values);
    // The old block is given back only once the values have moved into the new one.
    if (!charge(bytesOf(capacity, bitsPerElement(values))))
        return false;
    try
    {
        values.reserve(capacity);
    }
    catch (const std::bad_alloc&)
    {
        m_systemRefused = true;
        refuse();
        return false;
    }
    m_used -= held;
    return true;
}

// Only the first reason is kept, so the message names the earliest cause.
void BvResultsStreamReader::refuse(const std::string& reason)
{
    if (!m_refused)
        m_reason = reason;
    refuse();
}

// Resetting m_results frees every stored vector, so each open frame's target, which points into
// it, is cleared before anything can be written through it. The element, step and node counters
// are left as they are and keep rising, so that finish() can report them.
void BvResultsStreamReader::refuse()
{
    m_refused = true;
    m_results = BvMeshResultsSnapshot();
    m_used = 0;
    for (Frame& frame : m_frames)
        frame.target = nullptr;
}

// Both the node count and the node lists have been seen; until then, a step array's length cannot
// be fixed in advance.
bool BvResultsStreamReader::layoutKnown() const
{
    return m_nodeCountRead && m_nodesRead;
}

// Gives the node count only when the x list agrees with it. Example: node_count 100 with 99 x
// values gives unknownLength, and then no step array is kept.
uint64_t BvResultsStreamReader::perNode() const
{
    return m_results.nodeX.size() == m_nodeCount ? m_nodeCount : unknownLength;
}

void BvResultsStreamReader::startObject()
{
    startContainer(true);
}

void BvResultsStreamReader::startArray()
{
    startContainer(false);
}

void BvResultsStreamReader::endObject()
{
    endContainer();
}

void BvResultsStreamReader::endArray()
{
    endContainer();
}

// booleanValue is 1 or 0 for a boolean and -1 for anything else, so memberScalar can tell false
// apart from a value that is not a boolean.
void BvResultsStreamReader::number(const BvJsonNumber& value)
{
    scalar(&value, -1);
}

void BvResultsStreamReader::boolean(bool value)
{
    scalar(nullptr, value ? 1 : 0);
}

void BvResultsStreamReader::otherScalar()
{
    scalar(nullptr, -1);
}

// Before the top value has begun there is nothing to refuse; scalar() then marks it started, and
// finish() reports a value that is not an object.
void BvResultsStreamReader::numberOutOfRange()
{
    if (m_started)
        refuse("the stored results hold a number beyond the range of doubles");
    scalar(nullptr, -1);
}

// Keys matter only in object frames; in lists, arrays and skipped values they are ignored.
void BvResultsStreamReader::key(const char* text, std::size_t length)
{
    if (m_frames.empty())
        return;
    Frame& frame = m_frames.back();
    int index = -1;
    switch (frame.type)
    {
    case ResultsObject:
        index = memberIndex(resultsMembers, text, length);
        break;
    case NodesObject:
        index = memberIndex(nodesMembers, text, length);
        break;
    case ElementObject:
        index = memberIndex(elementMembers, text, length);
        break;
    case InterfaceObject:
        index = memberIndex(interfaceMembers, text, length);
        break;
    case StepObject:
        index = memberIndex(stepMembers, text, length);
        break;
    default:
        return;
    }
    // Clearing the member first means that an unknown or repeated key has its value skipped,
    // rather than assigned to the previous member.
    frame.member = -1;
    // Only the first occurrence of a member is read. The seen bits fit because no name list has
    // more than 17 entries.
    if (index < 0 || (frame.seen & (1u << index)))
        return;
    frame.seen |= 1u << index;
    frame.member = index;
}

// Dispatches a scalar by the frame it lands in: a list entry becomes a default record, an array
// entry goes to arrayScalar, and an object member goes to memberScalar.
void BvResultsStreamReader::scalar(const BvJsonNumber* number, int booleanValue)
{
    if (!m_started)
    {
        m_started = true; // a member that is not an object holds no results
        return;
    }
    if (m_frames.empty())
        return;
    Frame& frame = m_frames.back();
    switch (frame.type)
    {
    case SkippedValue:
        return;
    case ElementList:
    case InterfaceList:
    case StepList:
        openListElement(frame, 0);
        return;
    case NumberArray:
        arrayScalar(frame, number);
        return;
    default:
        memberScalar(frame, number, booleanValue);
        return;
    }
}

// The member is consumed first, so the next value needs its own key.
void BvResultsStreamReader::memberScalar(Frame& frame, const BvJsonNumber* number, int booleanValue)
{
    const int member = frame.member;
    frame.member = -1;
    if (member < 0)
        return;
    int integer = 0;
    const bool isInt = number && toInt(*number, integer);
    switch (frame.type)
    {
    case ResultsObject:
        // A node count over the limit refuses at once, and finish() still reports it through
        // overLimit. A scalar where nodes belongs marks the node lists as read and empty; one
        // where history belongs makes finish() refuse the results.
        if (member == NodeCount)
        {
            m_nodeCount = number ? toCount(*number) : 0;
            m_nodeCountRead = true;
            if (m_nodeCount > BvDocumentSerializer::maxResultNodes)
                refuse();
        }
        else if (member == Complete)
            m_results.complete = booleanValue != 0; // only false counts
        else if (member == StageCount)
            m_results.stageCount = isInt && integer > 0 ? integer : 0; // anything else: not known
        else if (member == Nodes)
            m_nodesRead = true;
        else if (member == History)
            m_historyNotArray = true;
        return;
    case ElementObject:
        // Only the record just opened by openListElement receives fields, and a value that is not
        // an int after truncation keeps its default. fields is indexed by member position, with
        // conn as the null slot that openMember handles.
        if (isInt && storing() && !m_results.elements.empty())
        {
            BvMeshResultsElement& record = m_results.elements.back();
            int* const fields[] = {&record.kind,
                                   nullptr, // conn
                                   &record.stage,
                                   &record.flags,
                                   &record.thickness,
                                   &record.product_index,
                                   &record.concrete_product_index,
                                   &record.concrete_side,
                                   &record.top_layer_index};
            if (fields[member])
                *fields[member] = integer;
        }
        return;
    case InterfaceObject:
        // Member 0 is conn, an array, so only stage (1) and flags (2) arrive here as scalars.
        if (isInt && storing() && !m_results.interfaces.empty())
        {
            BvMeshResultsInterface& record = m_results.interfaces.back();
            if (member == 1)
                record.stage = integer;
            else if (member == 2)
                record.flags = integer;
        }
        return;
    case StepObject:
        // lambda takes any number, while stage and step take only ints; a step array given as a
        // scalar is ignored.
        if (storing() && !m_results.history.empty())
        {
            BvHistoryRecord& record = m_results.history.back();
            if (member == 0 && isInt)
                record.stage = integer;
            else if (member == 1 && isInt)
                record.step = integer;
            else if (member == 2 && number)
                record.lambda = toDouble(*number);
        }
        return;
    default:
        return;
    }
}

// Only step arrays get a known expected length, so a target that is not a mask is a
// vector<double>. The returned charge is clamped at zero.
void BvResultsStreamReader::dropArray(Frame& frame)
{
    frame.dropped = true;
    if (!frame.target)
        return;
    std::size_t bytes = 0;
    if (frame.arrayKind == Mask)
    {
        auto& mask = *static_cast<std::vector<bool>*>(frame.target);
        bytes = heldBytes(mask);
        freeVector(mask);
    }
    else
    {
        auto& values = *static_cast<std::vector<double>*>(frame.target);
        bytes = heldBytes(values);
        freeVector(values);
    }
    m_used -= std::min(m_used, bytes);
}

void BvResultsStreamReader::arrayScalar(Frame& frame, const BvJsonNumber* number)
{
    // A node list beyond the limit is refused at once rather than read to its end.
    if (frame.count && ++*frame.count > BvDocumentSerializer::maxResultNodes && storing())
        refuse();
    // length counts every element, whether it is a number or not and whether it is kept or not;
    // the node-id check and the expected-length check compare against it.
    const uint64_t index = frame.length++;
    // Example: if the fifth element is a beam whose conn holds a fourth id, m_elementCount is 5
    // and the reason reads "element 4 of the stored results has more than 3 node ids".
    if (frame.idsOf && frame.length > frame.maxIds && storing())
        refuse(BvStringUtils::concat(frame.idsOf == 1 ? "element " : "interface ",
                                     (frame.idsOf == 1 ? m_elementCount : m_interfaceCount) - 1,
                                     " of the stored results has more than ", frame.maxIds, " node ids"));
    if (!frame.target || frame.dropped)
        return;
    // Example: with 100 nodes a U array expects 600 values. The 601st element drops the whole
    // array, and the rest of it is only counted.
    if (frame.expected != unknownLength && index >= frame.expected)
    {
        // Longer than the node count allows: the array cannot be placed.
        dropArray(frame);
        return;
    }
    switch (frame.arrayKind)
    {
    // A non-number adds nothing here, so the list ends up shorter than its element count.
    case Coordinates:
    {
        auto& values = *static_cast<std::vector<double>*>(frame.target);
        if (number && makeRoom(values, values.size() + 1))
            values.push_back(toDouble(*number));
        return;
    }
    case Integers:
    {
        auto& values = *static_cast<std::vector<int>*>(frame.target);
        int integer = 0;
        if (number && toInt(*number, integer) && makeRoom(values, values.size() + 1))
            values.push_back(integer);
        return;
    }
    // Every position is kept, with NaN for a non-number, so the values stay aligned with their
    // nodes.
    case NodeValues:
    {
        auto& values = *static_cast<std::vector<double>*>(frame.target);
        if (makeRoom(values, values.size() + 1))
            values.push_back(number ? toDouble(*number) : std::numeric_limits<double>::quiet_NaN());
        return;
    }
    default:
    {
        auto& mask = *static_cast<std::vector<bool>*>(frame.target);
        if (makeRoom(mask, mask.size() + 1))
            mask.push_back(number && isTrueMask(*number));
        return;
    }
    }
}

// The very first container decides the results value: an object becomes the ResultsObject frame,
// and an array becomes a skipped frame that finish() reports as not an object.
void BvResultsStreamReader::startContainer(bool object)
{
    Frame skip;
    skip.type = SkippedValue;
    skip.depth = 1;
    if (!m_started)
    {
        m_started = true;
        m_isObject = object;
        if (object)
            skip.type = ResultsObject;
        m_frames.push_back(skip);
        return;
    }
    if (m_frames.empty())
        return;
    Frame& top = m_frames.back();
    switch (top.type)
    {
    // Nested containers inside a skipped value only deepen it; endContainer pops the frame once
    // the depth returns to zero.
    case SkippedValue:
        ++top.depth;
        return;
    case ElementList:
    case InterfaceList:
    case StepList:
        // Passing 2 opens the record's object frame and 1 a skipped array; either way a default
        // record is added.
        openListElement(top, object ? 2 : 1);
        return;
    case NumberArray:
        // A nested value in an array of numbers is one element that is not a number.
        arrayScalar(top, nullptr);
        m_frames.push_back(skip);
        return;
    default:
        openMember(top, object);
        return;
    }
}

// Every call pushes exactly one frame, so the matching end event always pops it; a member that is
// not read gets a SkippedValue frame.
void BvResultsStreamReader::openMember(Frame& parent, bool object)
{
    const int member = parent.member;
    const int parentType = parent.type;
    parent.member = -1;
    Frame frame;
    frame.type = SkippedValue;
    frame.depth = 1;
    frame.expected = unknownLength;
    if (member < 0)
    {
        m_frames.push_back(frame);
        return;
    }
    switch (parentType)
    {
    case ResultsObject:
        // nodes given as an array counts as read and leaves the node lists empty; history given as
        // an object makes finish() refuse the results.
        if (member == Nodes && object)
            frame.type = NodesObject;
        else if (member == Nodes)
            m_nodesRead = true;
        else if (member == Elements && !object)
            frame.type = ElementList;
        else if (member == Interfaces && !object)
            frame.type = InterfaceList;
        else if (member == History && !object)
            frame.type = StepList;
        else if (member == History)
            m_historyNotArray = true;
        break;
    case NodesObject:
        if (object)
            break;
        frame.type = NumberArray;
        frame.arrayKind = member == 2 ? Integers : Coordinates;
        // Each list counts its elements in its own counter, and finish() compares the largest of
        // them with the node limit.
        frame.count = member == 0 ? &m_xCount : member == 1 ? &m_yCount : &m_stageCount;
        if (storing())
        {
            // In the writer's files the node count comes first and is the lists' length.
            const std::size_t hint =
                m_nodeCountRead && m_nodeCount <= BvDocumentSerializer::maxResultNodes ? m_nodeCount : 0;
            if (member == 2)
            {
                frame.target = &m_results.nodeStage;
                makeRoom(m_results.nodeStage, hint);
            }
            else
            {
                std::vector<double>& values = member == 0 ? m_results.nodeX : m_results.nodeY;
                frame.target = &values;
                makeRoom(values, hint);
            }
        }
        break;
    case ElementObject:
    case InterfaceObject:
        if (object || member != (parentType == ElementObject ? 1 : 0))
            break;
        frame.type = NumberArray;
        frame.arrayKind = Integers;
        // A beam has three nodes, a triangle and an interface six; the kind may come later.
        frame.idsOf = parentType == ElementObject ? 1 : 2;
        // Example: with "kind": 0 already read, the conn may hold 3 ids; if kind comes after conn,
        // the limit is 6 even for a beam.
        frame.maxIds = parentType == ElementObject && storing() && !m_results.elements.empty() &&
                               m_results.elements.back().kind == 0
                           ? 3
                           : 6;
        // Without an open record, the conn frame still counts ids but stores nothing.
        if (storing() && parentType == ElementObject && !m_results.elements.empty())
            frame.target = &m_results.elements.back().conn;
        else if (storing() && parentType == InterfaceObject && !m_results.interfaces.empty())
            frame.target = &m_results.interfaces.back().conn;
        break;
    case StepObject:
    {
        if (object || member < firstStepArray)
            break;
        frame.type = NumberArray;
        const int k = member - firstStepArray;
        // A mask carries one value per node (the has... arrays), and a value array carries 2 to 14
        // values per node.
        const bool mask = valuesPerNode[k] == 1;
        frame.arrayKind = mask ? Mask : NodeValues;
        if (!storing() || m_results.history.empty())
            break;
        const StepArray target = stepArray(m_results.history.back(), k);
        frame.target = mask ? static_cast<void*>(target.mask) : static_cast<void*>(target.values);
        // With the node list read, the array's length is known: it is allocated once, and one of
        // another length is dropped as soon as that shows.
        const uint64_t n = perNode();
        // Example: 100 nodes give stress an expected length of 1400, reserved as one 11200-byte
        // block. Without a known layout, the array grows by doubling and finish() checks its
        // length.
        if (layoutKnown() && n != unknownLength)
        {
            frame.expected = valuesPerNode[k] * n;
            if (mask)
                makeRoom(*target.mask, frame.expected);
            else
                makeRoom(*target.values, frame.expected);
        }
        break;
    }
    default:
        break;
    }
    // A makeRoom above that refuses resets m_results, but it clears the targets only of frames
    // already on the stack. This frame is not yet on the stack, so its target is cleared here.
    if (!storing())
        frame.target = nullptr;
    m_frames.push_back(frame);
}

// element is 0 for a scalar entry, 1 for an array and 2 for an object; only an object's members
// are read into the new record.
void BvResultsStreamReader::openListElement(Frame& list, int element)
{
    // Every element gives a record, with the defaults when it is not an object.
    int recordType = SkippedValue;
    if (list.type == ElementList)
    {
        // The counter rises even after a refusal, so finish() can report the whole count.
        if (++m_elementCount > BvDocumentSerializer::maxResultElements && storing())
            refuse();
        // When makeRoom refuses, no record is added; the field writers check that the list is not
        // empty before they use back().
        if (storing() && makeRoom(m_results.elements, m_results.elements.size() + 1))
            m_results.elements.emplace_back();
        recordType = ElementObject;
    }
    else if (list.type == InterfaceList)
    {
        if (++m_interfaceCount > BvDocumentSerializer::maxResultInterfaces && storing())
            refuse();
        if (storing() && makeRoom(m_results.interfaces, m_results.interfaces.size() + 1))
            m_results.interfaces.emplace_back();
        recordType = InterfaceObject;
    }
    else
    {
        if (++m_stepCount > BvDocumentSerializer::maxResultSteps && storing())
            refuse();
        if (storing() && makeRoom(m_results.history, m_results.history.size() + 1))
            m_results.history.emplace_back();
        recordType = StepObject;
    }
    if (element == 0)
        return;
    Frame frame;
    frame.type = element == 2 ? recordType : SkippedValue;
    frame.depth = 1;
    frame.expected = unknownLength;
    m_frames.push_back(frame);
}

void BvResultsStreamReader::endContainer()
{
    if (m_frames.empty())
        return;
    Frame& top = m_frames.back();
    // Only a skipped frame can outlive its end event, by its remaining depth; every other frame is
    // popped.
    if (top.type == SkippedValue && --top.depth > 0)
        return;
    // A nodes object that ends counts as read even when it held no lists.
    if (top.type == NodesObject)
        m_nodesRead = true;
    // Shorter than the node count asks: the array cannot be placed.
    if (top.type == NumberArray && top.expected != unknownLength && !top.dropped &&
        top.length != top.expected)
        dropArray(top);
    m_frames.pop_back();
}

namespace
{
// Keeps values only at exactly k per node.
void keepExact(std::vector<double>& values, uint64_t k, uint64_t n)
{
    // Example: with 100 nodes, U is kept only at exactly 600 values; 599 values, or an unknown
    // node count, frees it.
    if (n == unknownLength || values.size() != k * n)
        freeVector(values);
}

// A value array and its mask are kept only together, each at its exact length.
void keepPair(std::vector<double>& values, std::vector<bool>& mask, uint64_t k, uint64_t n)
{
    // A value array without a matching mask, or a mask without its values, is freed together with
    // its partner, so a record never holds only one half.
    if (n == unknownLength || values.size() != k * n || mask.size() != n)
    {
        freeVector(values);
        freeVector(mask);
    }
}

std::string overLimit(const char* what, uint64_t count, std::size_t limit)
{
    // Empty when the count is within the limit; otherwise the message gives the count read and the
    // limit.
    return count > limit ? "the stored results hold " + std::to_string(count) + " " + what +
                               ", more than the " + std::to_string(limit) + " this application reads"
                         : std::string();
}
} // namespace

// Reasons are checked in a fixed order and only the first one is given: a count over a limit, a
// recorded reason, the memory budget, a failed allocation, a history that is not an array, and no
// steps.
void BvResultsStreamReader::finish(BvMeshResultsSnapshot& results)
{
    results.clear();
    // No results value was seen, so the result is an empty snapshot with no reason.
    if (!m_started)
        return;
    if (!m_isObject)
    {
        results.notLoadedReason = "the stored results are not an object";
        return;
    }
    // Comparing the largest of node_count and the three list lengths also catches a node list that
    // is longer than node_count.
    const uint64_t nodeArrays = std::max({m_nodeCount, m_xCount, m_yCount, m_stageCount});
    for (const std::string& reason :
         {overLimit("nodes", nodeArrays, BvDocumentSerializer::maxResultNodes),
          overLimit("elements", m_elementCount, BvDocumentSerializer::maxResultElements),
          overLimit("interfaces", m_interfaceCount, BvDocumentSerializer::maxResultInterfaces),
          overLimit("steps", m_stepCount, BvDocumentSerializer::maxResultSteps)})
    {
        if (!reason.empty())
        {
            results.notLoadedReason = reason;
            return;
        }
    }
    if (!m_reason.empty())
    {
        results.notLoadedReason = m_reason;
        return;
    }
    if (m_overBudget)
    {
        results.notLoadedReason = "the stored results need more than the " +
                                  BvStringUtils::gibibytes(m_limit) +
                                  " of memory this application reads them into";
        return;
    }
    if (m_systemRefused)
    {
        results.notLoadedReason = "the system could not provide the memory to read the stored results";
        return;
    }
    if (m_historyNotArray)
    {
        results.notLoadedReason = "the step history of the stored results is not an array";
        return;
    }
    if (m_stepCount == 0)
    {
        results.notLoadedReason = "the stored results hold no steps";
        return;
    }
    // The step arrays hold node_count blocks, and the writer makes node_count the node list's
    // length: when the two disagree no step array can be placed, so none is kept.
    const uint64_t n = perNode();
    for (BvHistoryRecord& record : m_results.history)
    {
        keepExact(record.U, 6, n);
        keepExact(record.U_rel, 6, n);
        keepPair(record.stress, record.hasStress, 14, n);
        keepPair(record.beamForces, record.hasBeamForces, 3, n);
        keepPair(record.beamStress, record.hasBeamStress, 3, n);
        keepPair(record.interfaceTractions, record.hasInterfaceTractions, 2, n);
        keepPair(record.plasticStatus, record.hasPlasticStatus, 2, n);
        keepPair(record.reaction, record.hasReaction, 3, n);
    }
    results = std::move(m_results);
    // Resetting after the move leaves the reader holding no part of the snapshot it handed over.
    m_results = BvMeshResultsSnapshot();
}

// Example: 10 elements add max(20, 16) element records, and each six-node conn adds max(12, 16) *
// 4 = 64 bytes.
std::size_t BvResultsStreamReader::memoryBound(const BvMeshResultsSnapshot& results)
{
    // The most the reader charges at once for the writer's member order: node lists and step arrays
    // at their exact lengths, everything else grown by doubling (at most twice its length, at least
    // firstCapacity elements).
    const auto grown = [](std::size_t count, std::size_t bytesPerElement)
    { return std::max(2 * count, firstCapacity) * bytesPerElement; };
    const std::size_t n = results.nodeX.size();
    // The node lists are reserved at their exact length: n x doubles, n y doubles and n stage
    // ints, plus room for three minimum-size blocks of doubles.
    std::size_t bytes = n * (2 * sizeof(double) + sizeof(int)) + 3 * firstCapacity * sizeof(double);
    bytes += grown(results.elements.size(), sizeof(BvMeshResultsElement));
    for (const BvMeshResultsElement& element : results.elements)
        bytes += grown(element.conn.size(), sizeof(int));
    bytes += grown(results.interfaces.size(), sizeof(BvMeshResultsInterface));
    for (const BvMeshResultsInterface& face : results.interfaces)
        bytes += grown(face.conn.size(), sizeof(int));
    bytes += grown(results.history.size(), sizeof(BvHistoryRecord));
    // While a list grows, its old block stays until the records have moved: at most its length.
    bytes += std::max({results.elements.size() * sizeof(BvMeshResultsElement),
                       results.interfaces.size() * sizeof(BvMeshResultsInterface),
                       results.history.size() * sizeof(BvHistoryRecord)});
    // A step array is allocated at k values per node even when it holds fewer (then dropped).
    const auto values = [n](const std::vector<double>& array, std::size_t k) {
        // Example: 100 nodes give U max(600, 600, 16) * 8 = 4800 bytes; an empty array was not
        // kept, so it adds nothing.
        return array.empty() ? 0 : std::max({array.size(), k * n, firstCapacity}) * sizeof(double);
    };
    const auto mask = [n](const std::vector<bool>& array) {
        // Example: 100 nodes give a mask bytesOf(164, 1) = 21 bytes.
        return array.empty() ? 0 : bytesOf(std::max({array.size(), n, firstCapacity}) + 64, 1);
    };
    for (const BvHistoryRecord& r : results.history)
        bytes += values(r.U, 6) + values(r.U_rel, 6) + values(r.stress, 14) + mask(r.hasStress) +
                 values(r.beamForces, 3) + mask(r.hasBeamForces) + values(r.beamStress, 3) +
                 mask(r.hasBeamStress) + values(r.interfaceTractions, 2) + mask(r.hasInterfaceTractions) +
                 values(r.plasticStatus, 2) + mask(r.hasPlasticStatus) + values(r.reaction, 3) +
                 mask(r.hasReaction);
    return bytes;
}
