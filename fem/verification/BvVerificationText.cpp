/*
 * Small shared text helpers for the verification reports and plot scripts. The two lines are built
 * once in function-local statics and returned by reference, so repeated calls reuse the same
 * strings.
 */
#include "BvVerificationText.h"

#include <iomanip>

const std::string& BvVerification::ruleLine()
{
    static const std::string line = std::string(60, '=') + "\n";
    return line;
}

const std::string& BvVerification::separatorLine()
{
    static const std::string line = "  " + std::string(58, '-') + "\n";
    return line;
}

const char* BvVerification::yesNo(bool value)
{
    return value ? "yes" : "no";
}

std::string BvVerification::quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

void BvVerification::setScriptFormat(std::ostream& stream)
{
    // These are sticky stream flags, so every later number on this stream uses them.
    stream << std::scientific << std::setprecision(10);
}

const char* BvVerification::scriptImports()
{
    return "import numpy as np\nimport matplotlib.pyplot as plt\n";
}
