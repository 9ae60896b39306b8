#pragma once

#include "OvWidgetsExport.h"

#include <string>
#include <vector>

// The keyword lists of the editor's languages: the strings given to the lexers (each word followed
// by one blank) and the same words as vectors for word completion, built when the library loads.
struct OVWIDGETS_EXPORT OvScintillaKeywords
{
    static const char* const python;
    static const char* const tcl;
    static const std::vector<std::string> pythonWords;
    static const std::vector<std::string> tclWords;
};
