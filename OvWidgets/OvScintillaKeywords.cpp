/*
 * Holds the Python and Tcl keyword strings given to the lexers and splits each into a word vector
 * during static initialisation. splitWords drops the empty pieces that a trailing blank or a
 * double blank would leave, so each vector holds only the words, in string order.
 */
#include "OvScintillaKeywords.h"

#include <QString>
#include <QStringList>

namespace
{
std::vector<std::string> splitWords(const char* keywords)
{
    std::vector<std::string> words;
    for (const QString& word : QString::fromLatin1(keywords).split(' ', Qt::SkipEmptyParts))
        words.push_back(word.toStdString());
    return words;
}
} // namespace

const char* const OvScintillaKeywords::python =
    "False None True and as assert break class continue def del elif else except finally for from global if "
    "import in is lambda nonlocal not or pass raise return try while with yield ";

const char* const OvScintillaKeywords::tcl =
    "after append array auto_execok auto_import auto_load auto_load_index auto_qualify beep binary break "
    "case "
    "catch cd clock close concat continue dde default echo else elseif encoding eof error eval exec exit "
    "expr "
    "fblocked fconfigure fcopy file fileevent flush for foreach format gets glob global history if incr info "
    "interp join lappend lindex linsert list llength load lrange lreplace lsearch lsort namespace open "
    "package "
    "pid pkg_mkIndex proc puts pwd read regexp regsub rename resource return scan seek set socket source "
    "split "
    "string subst switch tclLog tclMacPkgSearch tclPkgSetup tclPkgUnknown tell time trace unknown unset "
    "update "
    "uplevel upvar variable vwait while ";

// The strings are constant pointers to literals, set by constant initialisation before these
// dynamic initialisers run, so splitWords always sees them filled.
const std::vector<std::string> OvScintillaKeywords::pythonWords = splitWords(OvScintillaKeywords::python);
const std::vector<std::string> OvScintillaKeywords::tclWords = splitWords(OvScintillaKeywords::tcl);
