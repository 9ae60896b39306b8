#pragma once

#include <locale>
#include <sstream>
#include <string>

// Small text helpers for composed messages.
class BvStringUtils
{
public:
    // The arguments written one after the other into a string stream with default formatting (a
    // double with up to six significant digits and no trailing zeros: 0.06, 0.0733333). The stream
    // uses the classic locale, so a message never depends on the user's number format.
    template <typename... Args> static std::string concat(const Args&... args)
    {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        ((text << args), ...);
        return text.str();
    }

    // A memory size in GiB with three significant digits and the unit: "0.5 GiB", "5.59 GiB".
    static std::string gibibytes(double bytes)
    {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text.precision(3);
        text << bytes / (1024.0 * 1024.0 * 1024.0) << " GiB";
        return text.str();
    }
};
