#pragma once

#include "HxOccPdfBuildOptions.h"
#include "HxOccPdfBuildResult.h"
#include "HxOccPdfVectorData.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What every build from PDF vector data must satisfy, shared by the unit tests, the replayed seed
// corpus and the libFuzzer target.
namespace HxOccPdfFuzz
{
// Empty when the result is consistent: success exactly when the message is empty and, after a
// success, every primitive counted once (dropped by one reason or built), every built edge in exactly
// one compound (inside a wire or loose) and every compound valid. Otherwise what is wrong.
std::string inconsistency(bool built, const HxOccPdfBuildResult& result);

// Vector data and options decoded from arbitrary bytes: doubles from raw bits or from a few special
// values (NaN, infinities, subnormals, 1e308), small integers for verbs, group indices and rotation.
struct Input
{
    HxOccPdfVectorData data;
    HxOccPdfBuildOptions options;
};
Input decode(const std::uint8_t* bytes, std::size_t size);

// Empty unless the build refused the page for a coordinate of a primitive whose group is not selected
// (unselected primitives are only counted); then what is wrong.
std::string refusalOfUnselected(const Input& input, const HxOccPdfBuildResult& result);

// Decodes, builds and checks; empty when all is well, else what is wrong.
std::string checkBytes(const std::uint8_t* bytes, std::size_t size);
} // namespace HxOccPdfFuzz
