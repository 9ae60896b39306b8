#include "DocumentText.h"

#include "BvDocumentSerializer.h"

#include <sstream>

namespace DocumentTest
{
std::string writeText(const BvDocumentContents& contents)
{
    std::ostringstream out;
    BvDocumentSerializer::write(out, contents);
    return out.str();
}

BvDocumentContents readText(const std::string& text)
{
    std::istringstream in(text);
    BvDocumentContents contents;
    BvDocumentSerializer::read(in, contents);
    return contents;
}
} // namespace DocumentTest
