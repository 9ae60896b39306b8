#pragma once

#include <cstddef>

// The memory budget of BvDocumentSerializer::read, for tests and benchmarks. The program always
// reads with BvDocumentSerializer::maxReadBytes; a test lowers the budget to show that a hostile
// shape is refused long before it could exhaust memory, without generating a gigabyte of text.
namespace BvDocumentReadLimit
{
// The budget (bytes) for the text outside the stored results and everything the parser allocates;
// process-wide.
std::size_t memoryLimit();
void setMemoryLimit(std::size_t bytes);
// The most memory (bytes) the stored results may take once read; process-wide. The writer leaves
// out results that would need more.
std::size_t resultsMemoryLimit();
void setResultsMemoryLimit(std::size_t bytes);
// The most bytes the last read on this thread held against its budget (text and parse), also when
// it was refused.
std::size_t lastPeak();
// The most bytes the stored results of the last read on this thread held against their limit.
std::size_t lastResultsPeak();
} // namespace BvDocumentReadLimit
