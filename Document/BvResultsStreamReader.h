#pragma once

#include "BvMeshResultsSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A number of the document text as the reader converted it: an integer when it was written as one
// and fits 64 bits, a double otherwise.
struct BvJsonNumber
{
    enum Kind
    {
        Signed,
        Unsigned,
        Real
    };
    Kind kind = Real;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0.0;
};

// Reads the "results" member of a document from the parser's events as they arrive, straight into
// the records of a snapshot: no tree of the results is built, and the memory taken is the arrays'
// own, counted against a limit. What it reads from a member is what BvDocumentSerializer::read
// documents for stored results, in whatever order the member's parts come; when the writer's order
// tells the node count before the steps, every step array is allocated once at its exact size.
// One per read, on the parser's thread.
class BvResultsStreamReader
{
public:
    // memoryLimit: bytes the records may take; results beyond it are not loaded.
    explicit BvResultsStreamReader(std::size_t memoryLimit);
    ~BvResultsStreamReader();
    BvResultsStreamReader(const BvResultsStreamReader&) = delete;
    BvResultsStreamReader& operator=(const BvResultsStreamReader&) = delete;

    // The events of the member's value, from its first to its last.
    void startObject();
    void endObject();
    void startArray();
    void endArray();
    void key(const char* text, std::size_t length);
    void number(const BvJsonNumber& value);
    void boolean(bool value);
    // A null or a string.
    void otherScalar();
    // A number beyond the range of doubles: the results are not loaded.
    void numberOutOfRange();
    // True once the member's value has ended.
    bool finished() const;

    // Replaces results by what was read: the stored results, or an empty snapshot with
    // notLoadedReason set when they cannot be used: not an object, no steps, more nodes, elements,
    // interfaces or steps than this application reads, an element or interface with more node ids
    // than its kind has, a number beyond the range of doubles, more memory than the limit, or
    // memory the system would not give.
    void finish(BvMeshResultsSnapshot& results);

    // The most bytes the records held against the limit at once.
    std::size_t peak() const { return m_peak; }

    // The most memory reading results back from what the writer makes of them can count against
    // the limit (bytes).
    static std::size_t memoryBound(const BvMeshResultsSnapshot& results);

private:
    // One open object or array of the member, or a value being skipped.
    struct Frame
    {
        int type = 0;
        // Objects: the member whose value comes next, and the members met already (the first of
        // two with the same name counts).
        int member = -1;
        uint32_t seen = 0;
        // Skipped values: how deep inside them the parser is.
        int depth = 0;
        // Arrays of numbers: elements met so far.
        uint64_t length = 0;
        // Arrays of numbers: how their elements are kept, and where.
        int arrayKind = 0;
        void* target = nullptr;
        uint64_t* count = nullptr;
        uint64_t expected = 0;
        bool dropped = false;
        // Node id lists: the most ids the element's kind (1) or an interface (2) has.
        int idsOf = 0;
        uint64_t maxIds = 0;
    };

    void startContainer(bool object);
    void endContainer();
    // A scalar value (number null when it is not a number; flag for a boolean).
    void scalar(const BvJsonNumber* number, int booleanValue);
    void memberScalar(Frame& frame, const BvJsonNumber* number, int booleanValue);
    void arrayScalar(Frame& frame, const BvJsonNumber* number);
    void openMember(Frame& frame, bool object);
    // element: 0 a scalar, 1 an array, 2 an object.
    void openListElement(Frame& list, int element);
    void dropArray(Frame& frame);
    bool charge(std::size_t bytes);
    // Room for wanted elements, charged; false (and everything dropped) beyond the limit.
    template <typename Vector> bool makeRoom(Vector& values, std::size_t wanted);
    bool storing() const { return !m_refused; }
    void refuse();
    // Refuses for a reason of the content; the first one counts.
    void refuse(const std::string& reason);
    bool layoutKnown() const;
    uint64_t perNode() const;

    std::size_t m_limit;
    std::size_t m_used = 0;
    std::size_t m_peak = 0;
    bool m_started = false;
    bool m_isObject = false;
    // Beyond a count limit or the memory limit: nothing more is kept, the counts go on.
    bool m_refused = false;
    bool m_overBudget = false;
    bool m_systemRefused = false;
    std::string m_reason;
    bool m_historyNotArray = false;
    std::vector<Frame> m_frames;
    BvMeshResultsSnapshot m_results;
    uint64_t m_nodeCount = 0;
    bool m_nodeCountRead = false;
    bool m_nodesRead = false;
    uint64_t m_xCount = 0, m_yCount = 0, m_stageCount = 0;
    uint64_t m_elementCount = 0, m_interfaceCount = 0, m_stepCount = 0;
};
