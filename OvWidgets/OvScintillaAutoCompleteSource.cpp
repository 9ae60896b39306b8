/*
 * Groups completion words into buckets keyed by their first byte, and the map's UpperLess order
 * makes 'a' and 'A' one key. finish turns each bucket into a sorted, blank-separated list. Fill
 * the source with begin, add and addMany, then call finish; getWordList reads the lists. Buckets
 * are held by shared pointers, so copies share them, while moves hand them over and leave the
 * moved-from object empty.
 */
#include "OvScintillaAutoCompleteSource.h"

#include <QRegularExpression>
#include <algorithm>
#include <boost/make_shared.hpp>

namespace
{
// Upper case of a to z only: std::toupper on a plain char is undefined for bytes of 0x80 and above.
unsigned char upper(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // 'q' becomes 'Q'; '_', digits and bytes from 0x80 up are returned unchanged.
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

// Case-insensitive order; a word comes before the longer words it is a prefix of.
bool ciLess(const std::string& a, const std::string& b)
{
    // "Abc" sorts before "abd" because C is below D, and "ab" sorts before "abc" as the shorter
    // prefix.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return upper(x) < upper(y); });
}
} // namespace

bool OvScintillaAutoCompleteSource::UpperLess::operator()(char a, char b) const
{
    return upper(a) < upper(b);
}

OvScintillaAutoCompleteSource::OvScintillaAutoCompleteSource() = default;
OvScintillaAutoCompleteSource::OvScintillaAutoCompleteSource(const OvScintillaAutoCompleteSource& other) =
    default;

OvScintillaAutoCompleteSource::OvScintillaAutoCompleteSource(OvScintillaAutoCompleteSource&& other) noexcept
    : m_buckets(std::move(other.m_buckets))
{
    // Clearing makes the moved-from object reliably empty, whatever state the map move leaves it
    // in.
    other.m_buckets.clear();
}

OvScintillaAutoCompleteSource&
OvScintillaAutoCompleteSource::operator=(const OvScintillaAutoCompleteSource& other) = default;

OvScintillaAutoCompleteSource&
OvScintillaAutoCompleteSource::operator=(OvScintillaAutoCompleteSource&& other) noexcept
{
    // Without this check a self-move would end by clearing this object's own buckets.
    if (this != &other)
    {
        m_buckets = std::move(other.m_buckets);
        other.m_buckets.clear();
    }
    return *this;
}

OvScintillaAutoCompleteSource::~OvScintillaAutoCompleteSource() = default;

void OvScintillaAutoCompleteSource::begin()
{
    m_buckets.clear();
}

void OvScintillaAutoCompleteSource::add(const std::string& word)
{
    if (word.empty())
        return;
    // Under UpperLess, 'A' finds a bucket made for 'a', so both cases fill one list.
    boost::shared_ptr<Bucket>& bucket = m_buckets[word.front()];
    if (!bucket)
        bucket = boost::make_shared<Bucket>();
    bucket->words.push_back(word);
}

void OvScintillaAutoCompleteSource::add(const QString& word)
{
    // A non-ASCII word lands in the bucket of its first UTF-8 byte.
    add(word.toUtf8().toStdString());
}

void OvScintillaAutoCompleteSource::addMany(const QString& text)
{
    // Without Unicode properties \W is every character but the ASCII letters, digits and underscore.
    static const QRegularExpression separators("\\W+");
    // "foo(bar_1, x)" adds foo, bar_1 and x.
    for (const QString& word : text.split(separators, Qt::SkipEmptyParts))
        add(word);
}

void OvScintillaAutoCompleteSource::finish()
{
    for (auto& entry : m_buckets)
    {
        std::vector<std::string>& words = entry.second->words;
        // Ties under the case-insensitive order fall back to byte order, which puts equal words
        // next to each other for std::unique. For example, foo, Foo, foo, fob sorts to fob, Foo,
        // foo, foo, and the joined list is "fob Foo foo".
        std::sort(words.begin(), words.end(),
                  [](const std::string& a, const std::string& b)
                  {
                      if (ciLess(a, b))
                          return true;
                      if (ciLess(b, a))
                          return false;
                      return a < b;
                  });
        words.erase(std::unique(words.begin(), words.end()), words.end());
        std::string list;
        for (const std::string& word : words)
        {
            if (!list.empty())
                list += ' ';
            list += word;
        }
        entry.second->list = std::move(list);
    }
}

const std::string& OvScintillaAutoCompleteSource::getWordList(char first) const
{
    const auto found = m_buckets.find(first);
    return found == m_buckets.end() ? m_empty : found->second->list;
}

bool OvScintillaAutoCompleteSource::empty() const
{
    return m_buckets.empty();
}

bool OvScintillaAutoCompleteSource::ci_equal(const std::string& a, const std::string& b)
{
    // The length check comes first, so std::equal never reads past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}
