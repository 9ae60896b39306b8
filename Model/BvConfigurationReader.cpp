/*
 * Reads catalogue values through one shared lookup, member, which reports a missing key or a
 * non-object configuration; each typed reader then checks the JSON type and reports a wrong type
 * through fail, so every message names the word and the key.
 */
#include "BvConfigurationReader.h"

#include "BvException.h"

BvConfigurationReader::BvConfigurationReader(const char* word, const char* sourceFile)
    : m_word(word), m_sourceFile(sourceFile)
{
}

double BvConfigurationReader::readDouble(const rapidjson::Value& configuration, const char* key) const
{
    const rapidjson::Value& value = member(configuration, key);
    if (!value.IsDouble())
        fail("Invalid parameter type in ", key);
    return value.GetDouble();
}

int BvConfigurationReader::readInt(const rapidjson::Value& configuration, const char* key) const
{
    const rapidjson::Value& value = member(configuration, key);
    if (!value.IsInt())
        fail("Invalid parameter type in ", key);
    return value.GetInt();
}

std::vector<int> BvConfigurationReader::readIntArray(const rapidjson::Value& configuration,
                                                     const char* key) const
{
    const rapidjson::Value& value = member(configuration, key);
    if (!value.IsArray())
        fail("Invalid parameter type in ", key);
    std::vector<int> list;
    // One slot per element up front; the loop below may still stop early on a bad element.
    list.reserve(value.Size());
    for (const rapidjson::Value& element : value.GetArray())
    {
        // This message says "configuration array" rather than "configuration", so it is built here
        // instead of through fail.
        if (!element.IsInt())
            throw BvException("Invalid parameter type in " + m_word + " configuration array: " + key,
                              m_sourceFile, __LINE__, "operator ()");
        list.push_back(element.GetInt());
    }
    return list;
}

const rapidjson::Value& BvConfigurationReader::member(const rapidjson::Value& configuration,
                                                      const char* key) const
{
    // HasMember on anything but an object is undefined in RapidJSON.
    if (!configuration.IsObject())
        fail("Missing parameter in ", key);
    // FindMember looks the key up once and leaves an iterator that serves both the presence test
    // and the value.
    const auto found = configuration.FindMember(key);
    if (found == configuration.MemberEnd())
        fail("Missing parameter in ", key);
    return found->value;
}

void BvConfigurationReader::fail(const char* what, const char* key) const
{
    // With what = "Missing parameter in ", word "R" and key "ac", the text reads "Missing
    // parameter in R configuration: ac".
    throw BvException(what + m_word + " configuration: " + key, m_sourceFile, __LINE__, "operator ()");
}
