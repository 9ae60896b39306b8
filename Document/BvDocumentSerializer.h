#pragma once

#include "BvDocumentContents.h"

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

// Writes and reads the document file: one JSON text with a small header and the input model
// ("model"); the stored results of an analysis go in a "results" member after it. Stateless and
// thread-agnostic: it works on plain records only. The file is untrusted input: the reader checks
// every value's type and range, refuses oversized tables and never recurses into the text.
class BvDocumentSerializer
{
public:
    BvDocumentSerializer() = delete;

    // Largest document text read or written; RapidJSON counts string and array sizes in 32 bits.
    static constexpr std::size_t maxDocumentBytes = std::size_t(1) << 31;
    // Most rows a file may hold per table; a file beyond one is refused, not built row by row.
    static constexpr std::size_t maxProducts = 100;
    static constexpr std::size_t maxSoilRows = 100;
    static constexpr std::size_t maxTopLayers = 100;
    static constexpr std::size_t maxLoadPoints = 10000;

    // Writes the whole document text to out in one piece, without a line end after the closing
    // brace. A value that cannot be written (an enumeration outside its table: BvException; a
    // number that is not finite: std::runtime_error) raises before anything reaches out; a stream
    // left failed raises std::runtime_error "BvDocumentSerializer::write: stream write failed".
    static void write(std::ostream& out, const BvDocumentContents& contents);

    // Reads the whole stream and replaces contents with what it holds; a missing, mistyped or
    // unknown value becomes its default. Raises std::runtime_error with
    // "BvDocumentSerializer::read: malformed JSON document", "... root is not a JSON object",
    // "... file schema_version is newer than this application", or a message naming an oversized
    // table or file, or a failed stream; contents is untouched when it raises.
    static void read(std::istream& in, BvDocumentContents& contents);

    // Saves through a temporary file in the same folder that replaces path only once complete, so
    // a failed save leaves the previous file as it was. Raises as write(), or std::runtime_error
    // "cannot open file for writing" when the temporary file cannot be made. path is UTF-8.
    static void writeFile(const std::string& path, const BvDocumentContents& contents);

    // Opens path (UTF-8) and reads it; "cannot open file for reading" when it cannot be opened.
    static void readFile(const std::string& path, BvDocumentContents& contents);
};
