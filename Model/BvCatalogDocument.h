#pragma once

#include <cstddef>
#include <rapidjson/document.h>

// A RapidJSON document (with its own memory pool) that parses catalogue text safely: the parser
// works iteratively, so deep nesting cannot exhaust the stack; integers are kept exactly (64-bit),
// every other number is rounded correctly without depending on the process locale; a number that
// no double holds (too large, or too small to keep a digit), nesting deeper than maxDepth (deep
// copies of values recurse), a NUL byte or any syntax error fails the parse.
class BvCatalogDocument : public rapidjson::Document
{
public:
    // Arrays and objects nested deeper than this fail the parse (a catalogue needs three levels).
    static constexpr int maxDepth = 64;

    // Replaces the content with the value parsed from size bytes at text (the byte after them must be
    // readable and NUL, as in a QByteArray). On failure the document is null, errorOffset is the byte
    // offset of the error and the answer is false.
    bool parseText(const char* text, size_t size, size_t& errorOffset);

    // The parser's number event: the number as written, converted here instead of by RapidJSON.
    bool RawNumber(const Ch* text, rapidjson::SizeType length, bool copy);
    // Container events, counted against maxDepth.
    bool StartObject();
    bool EndObject(rapidjson::SizeType memberCount);
    bool StartArray();
    bool EndArray(rapidjson::SizeType elementCount);

private:
    int m_depth = 0;
};
