#pragma once

#include "BvDocumentContents.h"
#include "BvMeshResultsSnapshot.h"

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

    // The most memory reading one document may take outside its stored results (512 MiB): the text
    // read outside them (counted as if it were kept) plus everything the JSON parser allocates for
    // it (the tree and the parser's stacks), counted by an allocator that refuses the allocation
    // that would go beyond it, and by the system's refusal of memory. The tree costs about 16 bytes
    // per JSON value, so hostile shapes (long arrays of zeros or empty objects, deep nesting,
    // unclosed brackets) take 13 to 40 times their size and are refused once the budget is spent.
    // With the row and text limits below, which keep what a read fills to a few MB, reading never
    // needs more (figures: bench/BvDocumentReadBench.cpp).
    static constexpr std::size_t maxReadBytes = std::size_t(512) << 20;
    // The most memory the stored results may take once read (1 GiB), a growing array's old and new
    // block together while it moves: their arrays are parsed straight into the step records, so
    // this is the records' own size; 100,000 nodes by 30 steps take about 0.9 GiB. Stored results
    // beyond it are not read, the model is. With maxReadBytes and the rebuild's own limit
    // (BvMeshResultsIO), opening any document under 250 MB stays within 2 GB.
    static constexpr std::size_t maxResultBytes = std::size_t(1) << 30;
    // Largest document text read or written (64 GiB): a text that holds results of that memory in
    // their longest form, to stop a stream that never ends.
    static constexpr std::size_t maxDocumentBytes = std::size_t(64) << 30;
    // Most rows a file may hold per table; a file beyond one is refused, not built row by row.
    static constexpr std::size_t maxProducts = 100;
    static constexpr std::size_t maxSoilRows = 100;
    static constexpr std::size_t maxTopLayers = 100;
    static constexpr std::size_t maxLoadPoints = 10000;
    // Longest text (a name, a metadata entry, any string or member name) a file may hold, in bytes
    // of UTF-8. The writer refuses longer ones too, so every saved document can be opened again.
    static constexpr std::size_t maxTextBytes = 4096;
    // Most nodes, elements, interfaces and steps of stored results: what one machine can analyse.
    // One elastic solve of 360,000 unknowns (90,000 triangles) peaks at 1.8 GB and factorises in 10
    // s (bench/BvNonlinearSolverBench.cpp), so 500,000 triangles on a million nodes need some 12 GB
    // and minutes per factorisation; interfaces run along the sheets only. Stored results beyond one
    // are not read at all: the snapshot stays empty and says why, while the model is read as usual.
    static constexpr std::size_t maxResultNodes = 1000000;
    static constexpr std::size_t maxResultElements = 500000;
    static constexpr std::size_t maxResultInterfaces = 100000;
    static constexpr std::size_t maxResultSteps = 100000;

    // Writes the whole document text to out in one piece, without a line end after the closing
    // brace; results (lent, may be null) go in the "results" member when they hold at least one
    // step. A value of the model that cannot be written (an enumeration outside its table:
    // BvException; a number that is not finite, a table or text above its limit:
    // std::runtime_error) raises before anything reaches out; a stream left failed raises
    // std::runtime_error "BvDocumentSerializer::write: stream write failed" (the text is streamed
    // out in pieces of 64 KiB, so what reached out before stays). A result value that is not finite
    // is written as null. Results that would make the document too large to open again are left
    // out and the model is written alone: the text returned then says so ("Results were not saved:
    // ...; run the analysis again after opening."); it is empty when everything was written.
    static std::string write(std::ostream& out, const BvDocumentContents& contents,
                             const BvMeshResultsSnapshot* results = nullptr);

    // Reads the whole stream and replaces contents with what it holds; a missing, mistyped or
    // unknown value becomes its default. The text is read in pieces, never held whole; a UTF-8
    // byte-order mark in front of it is skipped. When results is not null it is emptied and filled
    // from the first "results" member of the root, parsed straight into the snapshot: results that
    // cannot be used (not an object, no steps, counts beyond the maxResult limits, an id list
    // longer than its element's kind, a number beyond the double range, records beyond
    // maxResultBytes or memory the system would not give) leave it empty with notLoadedReason set.
    // A per-node array is taken only with exactly k values per node (a non-number element reads as
    // NaN), a value array and its validity array only as a pair of exact lengths, and an integer
    // outside the int range counts as no number; stored results never fail the read on their
    // content. Raises std::runtime_error with "BvDocumentSerializer::read: malformed JSON
    // document" (a number beyond the double range outside the results included), "... root is not
    // a JSON object", "... file schema_version is newer than this application", "... document is
    // too large or too deeply nested to read" (beyond the memory budget), or a message naming an
    // oversized table, text or file, a text of the model that is not valid UTF-8, or a failed
    // stream; contents and results are untouched when it raises.
    static void read(std::istream& in, BvDocumentContents& contents,
                     BvMeshResultsSnapshot* results = nullptr);

    // Saves through BvSaveFile: a temporary file in the same folder replaces path only once all of
    // it has reached the disk, so a failed save leaves the previous file byte for byte as it was
    // and no temporary file behind. Raises as write() before anything is written, or
    // std::runtime_error "cannot write \"<path>\": <reason>" when the file cannot be written (the
    // folder refuses a new file, the disk is full, the file-size limit is hit). path is UTF-8.
    // Returns what write() returns.
    static std::string writeFile(const std::string& path, const BvDocumentContents& contents,
                                 const BvMeshResultsSnapshot* results = nullptr);

    // Opens path (UTF-8) and reads it; "cannot open file for reading" when it cannot be opened.
    static void readFile(const std::string& path, BvDocumentContents& contents,
                         BvMeshResultsSnapshot* results = nullptr);
};
