#pragma once

#include "BvDocumentContents.h"

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

// Writes and reads the document file: one JSON text with a small header and the input model
// ("model"); the stored results of an analysis go in a "results" member after it. Stateless and
// thread-agnostic: it works on plain records only. The file is untrusted input: the reader checks
// every value's type before it takes it (ranges are the analysis' business: a negative mesh size
// is read as it is), refuses oversized files, tables and texts, never recurses into the text, and
// parses within a fixed memory budget, so no file can exhaust memory or crash it.
class BvDocumentSerializer
{
public:
    BvDocumentSerializer() = delete;

    // The most memory reading one document may take: its text plus everything the JSON parser
    // allocates for it (the tree and the parser's stacks), counted by an allocator that refuses
    // the allocation that would go beyond it, and by the system's refusal of memory. The tree costs
    // about 16 bytes per JSON value: a text of stored results (about 10 bytes per number) takes
    // about 2.7 times its size in all, while hostile shapes (long arrays of zeros or empty objects,
    // deep nesting, unclosed brackets) take 13 to 40 times theirs and are refused once the budget is
    // spent. With the row and text limits below, which keep what a read fills to a few MB, reading
    // never needs more (figures: bench/BvDocumentReadBench.cpp).
    static constexpr std::size_t maxReadBytes = std::size_t(1) << 30;
    // Largest document text read or written (1 GiB): a text that alone fills the read budget.
    static constexpr std::size_t maxDocumentBytes = maxReadBytes;
    // Most rows a file may hold per table; a file beyond one is refused, not built row by row.
    static constexpr std::size_t maxProducts = 100;
    static constexpr std::size_t maxSoilRows = 100;
    static constexpr std::size_t maxTopLayers = 100;
    static constexpr std::size_t maxLoadPoints = 10000;
    // Longest text (a name, a metadata entry, any string or member name) a file may hold, in bytes
    // of UTF-8. The writer refuses longer ones too, so every saved document can be opened again.
    static constexpr std::size_t maxTextBytes = 4096;

    // Writes the whole document text to out in one piece, without a line end after the closing
    // brace. A value that cannot be written (an enumeration outside its table: BvException; a
    // number that is not finite, a table or text above its limit: std::runtime_error) raises
    // before anything reaches out; a stream left failed raises std::runtime_error
    // "BvDocumentSerializer::write: stream write failed".
    static void write(std::ostream& out, const BvDocumentContents& contents);

    // Reads the whole stream and replaces contents with what it holds; a missing, mistyped or
    // unknown value becomes its default. Raises std::runtime_error with
    // "BvDocumentSerializer::read: malformed JSON document", "... root is not a JSON object",
    // "... file schema_version is newer than this application", "... document is too large or too
    // deeply nested to read" (beyond the memory budget), or a message naming an oversized table,
    // text or file, or a failed stream; contents is untouched when it raises.
    static void read(std::istream& in, BvDocumentContents& contents);

    // Saves through BvSaveFile: a temporary file in the same folder replaces path only once all of
    // it has reached the disk, so a failed save leaves the previous file byte for byte as it was
    // and no temporary file behind. Raises as write() before anything is written, or
    // std::runtime_error "cannot write \"<path>\": <reason>" when the file cannot be written (the
    // folder refuses a new file, the disk is full, the file-size limit is hit). path is UTF-8.
    static void writeFile(const std::string& path, const BvDocumentContents& contents);

    // Opens path (UTF-8) and reads it; "cannot open file for reading" when it cannot be opened.
    static void readFile(const std::string& path, BvDocumentContents& contents);
};
