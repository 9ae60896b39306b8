/*
 * Builds each hostile text from its size argument. repeated reserves the full length first, so
 * even hundreds of MB grow the string only once. Each count rounds up by one, so the text is never
 * shorter than asked. For example, zerosArray(10) gives count 6, so the 10-byte head, six "0," and
 * "0]}" make 25 bytes holding 7 values.
 */
#include "HostileDocuments.h"

namespace DocumentTest
{
namespace
{
std::string repeated(const std::string& head, const std::string& piece, std::size_t count,
                     const std::string& tail)
{
    std::string text;
    text.reserve(head.size() + piece.size() * count + tail.size());
    text += head;
    for (std::size_t k = 0; k < count; ++k)
        text += piece;
    text += tail;
    return text;
}
} // namespace

std::string zerosArray(std::size_t bytes)
{
    const std::size_t count = bytes / 2 + 1;
    return repeated("{\"junk\": [", "0,", count, "0]}");
}

std::string balancedNesting(std::size_t bytes)
{
    // Half the bytes go to opening brackets and half to closing ones, so nesting depth grows
    // linearly with size.
    const std::size_t levels = bytes / 2 + 1;
    return "{\"junk\": " + std::string(levels, '[') + std::string(levels, ']') + "}";
}

std::string emptyObjects(std::size_t bytes)
{
    const std::size_t count = bytes / 3 + 1;
    return repeated("{\"junk\": [", "{},", count, "{}]}");
}

std::string unclosedBrackets(std::size_t bytes)
{
    return std::string(bytes, '[');
}

std::string longCustomer(std::size_t bytes)
{
    return "{\"model\": {\"metadata\": {\"customer\": \"" + std::string(bytes, 'c') + "\"}}}";
}

const std::vector<HostileShape>& hostileShapes()
{
    // A function-local static is built once on first call; the returned reference stays valid for
    // the program's life.
    static const std::vector<HostileShape> shapes = {
        {"zerosArray", zerosArray},     {"balancedNesting", balancedNesting},
        {"emptyObjects", emptyObjects}, {"unclosedBrackets", unclosedBrackets},
        {"longCustomer", longCustomer},
    };
    return shapes;
}
} // namespace DocumentTest
