#pragma once

#include "OvWidgetsExport.h"

#include <QMetaType>
#include <QString>
#include <boost/shared_ptr.hpp>
#include <map>
#include <string>
#include <vector>

// The words an editor offers while a word is typed: one sorted, duplicate-free list per first
// character (letters of either case share one), joined with blanks as Scintilla's completion list
// takes it. A value type; copies share the bucket objects, which are not changed after `finish`.
class OVWIDGETS_EXPORT OvScintillaAutoCompleteSource
{
public:
    OvScintillaAutoCompleteSource();
    OvScintillaAutoCompleteSource(const OvScintillaAutoCompleteSource& other);
    OvScintillaAutoCompleteSource(OvScintillaAutoCompleteSource&& other) noexcept;
    OvScintillaAutoCompleteSource& operator=(const OvScintillaAutoCompleteSource& other);
    OvScintillaAutoCompleteSource& operator=(OvScintillaAutoCompleteSource&& other) noexcept;
    ~OvScintillaAutoCompleteSource();

    // Removes every bucket.
    void begin();
    // Appends a non-empty word to the bucket of its first byte; duplicates stay until `finish`.
    void add(const std::string& word);
    void add(const QString& word);
    // Adds every run of ASCII word characters (letters, digits, underscore) of the text.
    void addMany(const QString& text);
    // Sorts each bucket ignoring case (exact byte order among equal words), drops exact duplicates
    // and joins the words with single blanks.
    void finish();

    // The joined list of the character's bucket; an empty text when there is none or before `finish`.
    const std::string& getWordList(char first) const;
    bool empty() const;

    // Same length and equal bytes after upper-casing a to z (other bytes compare as they are).
    static bool ci_equal(const std::string& a, const std::string& b);

private:
    struct Bucket
    {
        std::vector<std::string> words;
        std::string list;
    };
    // Orders bucket keys by their upper-case forms.
    struct UpperLess
    {
        bool operator()(char a, char b) const;
    };

    std::map<char, boost::shared_ptr<Bucket>, UpperLess> m_buckets;
    std::string m_empty;
};

// Declared so that a queued signal carrying a source registers the type when it is connected.
Q_DECLARE_METATYPE(boost::shared_ptr<OvScintillaAutoCompleteSource>)
