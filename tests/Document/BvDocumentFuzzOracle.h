#pragma once

#include <cstddef>
#include <cstdint>

// The property that the document-reader fuzz target checks, shared with the test that replays
// its seed corpus: reading any bytes either refuses them with the reader's own error, or accepts
// them, and then writing what was read (stored results included) and reading that text back gives the same
// document.
namespace DocumentFuzz
{
// True when the property holds for these bytes. Exceptions other than the reader's refusals
// (std::runtime_error) pass to the caller, so the fuzzer reports them.
bool readWriteReadIsStable(const uint8_t* data, size_t size);
} // namespace DocumentFuzz
