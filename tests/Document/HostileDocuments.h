#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Document texts of the shapes that cost a JSON tree far more memory than their size, at any size:
// shared by the memory tests (a few MB) and the reading benchmark (hundreds of MB).
namespace DocumentTest
{
struct HostileShape
{
    const char* name;
    // The text of about (at least) this many bytes.
    std::string (*make)(std::size_t bytes);
};

// {"junk": [0,0,...]}: 2 bytes of text per value.
std::string zerosArray(std::size_t bytes);
// {"junk": [[[...]]]}: balanced nesting, 2 bytes per level.
std::string balancedNesting(std::size_t bytes);
// {"junk": [{},{},...]}: 3 bytes per object.
std::string emptyObjects(std::size_t bytes);
// [[[[...: unclosed brackets, 1 byte per level; malformed.
std::string unclosedBrackets(std::size_t bytes);
// {"model": {"metadata": {"customer": "xx..."}}}: one long text.
std::string longCustomer(std::size_t bytes);

// The five shapes above, in that order.
const std::vector<HostileShape>& hostileShapes();
} // namespace DocumentTest
