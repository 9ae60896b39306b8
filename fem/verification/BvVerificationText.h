#pragma once

#include <ostream>
#include <string>

// Text conventions shared by the reports and plot scripts of the built-in verification tests.
// Reports use the stream's default number format (six significant digits); plot scripts write
// every floating-point number in scientific notation with ten digits after the point.
namespace BvVerification
{
// Opening and closing line of a report: 60 "=" and a line end.
const std::string& ruleLine();
// Separator inside a report: two blanks, 58 "-" and a line end.
const std::string& separatorLine();
const char* yesNo(bool value);
// The text between double quotes.
std::string quoted(const std::string& text);
// Switches a plot-script stream to scientific notation with ten digits after the point.
void setScriptFormat(std::ostream& stream);
// "import numpy as np" and "import matplotlib.pyplot as plt", one per line.
const char* scriptImports();
} // namespace BvVerification
