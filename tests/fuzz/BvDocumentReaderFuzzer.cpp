// libFuzzer entry for the document reader: any input must be refused cleanly or read back stable,
// without crashes, sanitizer reports, hangs or unbounded memory.
#include "BvDocumentFuzzOracle.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!DocumentFuzz::readWriteReadIsStable(data, size))
        __builtin_trap();
    return 0;
}
