#include "BvCatalogDocument.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <rapidjson/reader.h>
#include <system_error>

bool BvCatalogDocument::parseText(const char* text, size_t size, size_t& errorOffset)
{
    SetNull();
    // The parser stops at the first NUL and would take the text before it as the whole file.
    if (const void* nul = std::memchr(text, '\0', size))
    {
        errorOffset = static_cast<size_t>(static_cast<const char*>(nul) - text);
        return false;
    }
    m_depth = 0;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text);
    rapidjson::ParseResult result;
    auto generate = [&](rapidjson::Document&)
    {
        constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
        result = reader.Parse<flags>(stream, *this);
        return !result.IsError();
    };
    Populate(generate);
    if (result.IsError())
    {
        SetNull();
        errorOffset = result.Offset();
        return false;
    }
    return true;
}

bool BvCatalogDocument::RawNumber(const Ch* text, rapidjson::SizeType length, bool)
{
    const char* end = text + length;
    const bool integral =
        std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
    if (integral)
    {
        // Negative integers as signed, the others as unsigned 64-bit; wider ones fall through to double.
        if (*text == '-')
        {
            int64_t value = 0;
            if (std::from_chars(text, end, value).ec == std::errc())
                return Int64(value);
        }
        else
        {
            uint64_t value = 0;
            if (std::from_chars(text, end, value).ec == std::errc())
                return Uint64(value);
        }
    }
    double value = 0.0;
    const std::from_chars_result parsed = std::from_chars(text, end, value);
    // Out of range covers both overflow and numbers too small to keep any digit.
    if (parsed.ec != std::errc() || parsed.ptr != end)
        return false;
    return Double(value);
}

bool BvCatalogDocument::StartObject()
{
    return ++m_depth <= maxDepth && rapidjson::Document::StartObject();
}

bool BvCatalogDocument::EndObject(rapidjson::SizeType memberCount)
{
    --m_depth;
    return rapidjson::Document::EndObject(memberCount);
}

bool BvCatalogDocument::StartArray()
{
    return ++m_depth <= maxDepth && rapidjson::Document::StartArray();
}

bool BvCatalogDocument::EndArray(rapidjson::SizeType elementCount)
{
    --m_depth;
    return rapidjson::Document::EndArray(elementCount);
}
