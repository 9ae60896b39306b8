/*
 * Wraps BvDocumentSerializer::write and read around string streams, so tests and the fuzz target
 * handle document text in memory; read's exceptions pass through unchanged.
 */
#include "DocumentText.h"

#include "BvDocumentSerializer.h"

#include <sstream>

namespace DocumentTest
{
std::string writeText(const BvDocumentContents& contents, const BvMeshResultsSnapshot* results)
{
    std::ostringstream out;
    BvDocumentSerializer::write(out, contents, results);
    return out.str();
}

BvDocumentContents readText(const std::string& text, BvMeshResultsSnapshot* results)
{
    std::istringstream in(text);
    BvDocumentContents contents;
    BvDocumentSerializer::read(in, contents, results);
    return contents;
}
} // namespace DocumentTest
