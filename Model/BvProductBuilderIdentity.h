#pragma once

// The names a builder class is known by: its class name (also the tag of its catalogue's log lines),
// its catalogue, the word its parameter messages use ("Missing parameter in R configuration: ") and
// its own source file, which every exception of the shared code names. All four are texts that live
// for the whole run (string literals, __FILE__).
struct BvProductBuilderIdentity
{
    const char* className;
    const char* catalogueName;
    const char* configurationWord;
    const char* sourceFile;
};
