#pragma once

#include <string>

// A warning told to the user in their own words: one row of the message terminal, shown as a warning.
class BvUserWarning
{
public:
    BvUserWarning() = delete;

    // Writes "[subject] WARNING: text" and a line end to std::cerr in one piece. The subject names
    // what the warning is about ("Loads", "Product 2"); the text carries no source names.
    static void write(const std::string& subject, const std::string& text);
};
