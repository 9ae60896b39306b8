#pragma once

#include <cstddef>
#include <string>

struct BvProductData;

// A soil value of a product row (cover height, a slope or a soil width) that a builder replaced by an
// acceptable one before refusing the row, told to the user in the product table's words. The
// builder's own message, with its source file and line, goes to the developer log only.
class BvParameterCorrection
{
public:
    BvParameterCorrection() = delete;

    // For the first soil value that differs between the row as given and as corrected, for instance
    // "Cover height H = -1 m is below the minimum 0.1 m: 0.1 m is used."; empty when none differs.
    static std::string describe(const BvProductData& given, const BvProductData& corrected);

    // Tells the correction of product k (counted from 0) as a warning row and writes failure, the
    // builder's message, to the developer log; without a soil value to name, failure goes to
    // std::cerr as it is.
    static void report(std::size_t k, const BvProductData& given, const BvProductData& corrected,
                       const std::string& failure);
};
