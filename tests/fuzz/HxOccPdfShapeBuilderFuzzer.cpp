// libFuzzer entry for the shape builder of PDF vector data: any bytes become vector data and options;
// the build must answer consistently (see HxOccPdfFuzzOracle) without crashes, sanitizer reports or
// hangs.
#include "HxOccPdfFuzzOracle.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Per-edge failures are reported on the error stream; keep the fuzzer's output readable.
    std::ostringstream sink;
    std::streambuf* previous = std::cerr.rdbuf(sink.rdbuf());
    const std::string wrong = HxOccPdfFuzz::checkBytes(data, size);
    std::cerr.rdbuf(previous);
    if (!wrong.empty())
    {
        std::fprintf(stderr, "inconsistent build: %s\n", wrong.c_str());
        __builtin_trap();
    }
    return 0;
}
