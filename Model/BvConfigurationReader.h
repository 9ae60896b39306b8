#pragma once

#include <rapidjson/document.h>
#include <string>
#include <vector>

// Reads typed values from one catalogue configuration (a row of a product catalogue). Catalogue
// rows may come from user preset files, so every value is type-checked; a failure raises BvException
// naming the builder's configuration word, the key and the builder's source file (function
// "operator ()").
class BvConfigurationReader
{
public:
    // word: the builder's configuration word ("R", "HPA"); sourceFile must live for the whole run.
    BvConfigurationReader(const char* word, const char* sourceFile);

    // A number written with a fraction or an exponent (2.0, 1e3); an integer (2) is refused.
    double readDouble(const rapidjson::Value& configuration, const char* key) const;
    // A JSON integer in the 32-bit signed range.
    int readInt(const rapidjson::Value& configuration, const char* key) const;
    // An array of JSON integers in the 32-bit signed range, in array order.
    std::vector<int> readIntArray(const rapidjson::Value& configuration, const char* key) const;

private:
    // The member named key; a configuration that is not an object has no members.
    const rapidjson::Value& member(const rapidjson::Value& configuration, const char* key) const;
    [[noreturn]] void fail(const char* what, const char* key) const;

    std::string m_word;
    const char* m_sourceFile;
};
