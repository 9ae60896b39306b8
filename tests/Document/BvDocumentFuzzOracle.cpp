#include "BvDocumentFuzzOracle.h"

#include "DocumentText.h"

#include <stdexcept>
#include <string>

namespace DocumentFuzz
{
using DocumentTest::readText;
using DocumentTest::writeText;

bool readWriteReadIsStable(const uint8_t* data, size_t size)
{
    BvDocumentContents first;
    BvMeshResultsSnapshot firstResults;
    try
    {
        first = readText(std::string(reinterpret_cast<const char*>(data), size), &firstResults);
    }
    catch (const std::runtime_error&)
    {
        return true; // a clean refusal
    }
    // Whatever was accepted, stored results included, must be writable, and the written text must
    // read back to itself.
    const std::string once = writeText(first, &firstResults);
    BvMeshResultsSnapshot again;
    const BvDocumentContents second = readText(once, &again);
    return writeText(second, &again) == once;
}
} // namespace DocumentFuzz
