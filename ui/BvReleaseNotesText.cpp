#include "BvReleaseNotesText.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace
{
// "&#x10FFFF;" and the longest named reference decoded here fit in this many characters.
constexpr int maxReferenceLength = 10;

bool isTagStart(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('/') ||
           c == QLatin1Char('!') || c == QLatin1Char('?');
}

// The end of the tag that starts at `open` (the index just past its '>'), or -1 when it is cut off.
// Quoted attribute values may hold '>'.
int tagEnd(const QString& html, int open)
{
    QChar quote;
    for (int i = open + 1; i < html.size(); ++i)
    {
        const QChar c = html.at(i);
        if (!quote.isNull())
        {
            if (c == quote)
                quote = QChar();
        }
        else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if (c == QLatin1Char('>'))
            return i + 1;
    }
    return -1;
}

// The lower-case element name of the tag text between '<' and '>', with a leading '/' when it closes.
QString tagName(const QString& tag)
{
    int end = 0;
    if (end < tag.size() && tag.at(end) == QLatin1Char('/'))
        ++end;
    while (end < tag.size() && (tag.at(end).isLetterOrNumber()))
        ++end;
    return tag.left(end).toLower();
}

bool breaksLine(const QString& name)
{
    static const QStringList breaking{"br", "/p", "/li", "/div", "/h1", "/h2", "/h3", "/h4", "/h5", "/h6"};
    return breaking.contains(name);
}

// The character of the reference "&...;" whose name or number is `entity`, or an empty string.
QString decodeEntity(const QString& entity)
{
    static const QHash<QString, QString> named{{"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                                               {"quot", "\""}, {"apos", "'"}, {"nbsp", QString(QChar(0xa0))}};
    if (!entity.startsWith(QLatin1Char('#')))
        return named.value(entity);
    bool ok = false;
    const bool hex =
        entity.size() > 1 && (entity.at(1) == QLatin1Char('x') || entity.at(1) == QLatin1Char('X'));
    const uint code = entity.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    // Only real characters: no NUL, no surrogate halves, nothing past the last code point.
    if (!ok || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return QString();
    return QString::fromUcs4(&code, 1);
}

// Collects the text: source white space collapses to one blank, explicit breaks stay, and blanks at
// the ends of lines and at most one empty line between paragraphs are kept.
class PlainTextWriter
{
public:
    void text(const QString& piece)
    {
        for (const QChar c : piece)
        {
            if (c.isSpace() && c != QChar(0xa0))
                m_pendingBlank = true;
            else
            {
                if (m_pendingBlank && !m_out.isEmpty() && !m_out.endsWith(QLatin1Char('\n')))
                    m_out += QLatin1Char(' ');
                m_pendingBlank = false;
                m_out += c;
            }
        }
    }
    void lineBreak()
    {
        m_pendingBlank = false;
        if (!m_out.endsWith(QLatin1String("\n\n")))
            m_out += QLatin1Char('\n');
    }
    QString result() const { return m_out.trimmed(); }

private:
    QString m_out;
    bool m_pendingBlank = false;
};
} // namespace

QString BvReleaseNotesText::fromHtml(const QString& html)
{
    PlainTextWriter writer;
    int i = 0;
    while (i < html.size())
    {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<') && i + 1 < html.size() && isTagStart(html.at(i + 1)))
        {
            int end = -1;
            if (html.midRef(i, 4) == QLatin1String("<!--"))
            {
                const int close = html.indexOf(QLatin1String("-->"), i + 4);
                end = close < 0 ? -1 : close + 3;
            }
            else
                end = tagEnd(html, i);
            if (end < 0)
            {
                // Cut-off markup: a later '<' cannot find an end either, so the rest is text.
                writer.text(html.mid(i));
                break;
            }
            const QString name = tagName(html.mid(i + 1, end - i - 2));
            if (breaksLine(name))
                writer.lineBreak();
            if (name == QLatin1String("script") || name == QLatin1String("style"))
            {
                const int close = html.indexOf(QLatin1String("</") + name, end, Qt::CaseInsensitive);
                if (close < 0)
                    break; // an unclosed script or style element hides everything after it
                const int closeEnd = tagEnd(html, close);
                end = closeEnd < 0 ? html.size() : closeEnd;
            }
            i = end;
        }
        else if (c == QLatin1Char('&'))
        {
            // A reference is short; the search is bounded so that a run of '&' stays linear.
            const int limit = std::min(html.size(), i + maxReferenceLength);
            int semicolon = i + 1;
            while (semicolon < limit && html.at(semicolon) != QLatin1Char(';'))
                ++semicolon;
            const QString decoded = semicolon < limit && semicolon > i + 1
                                        ? decodeEntity(html.mid(i + 1, semicolon - i - 1))
                                        : QString();
            if (decoded.isEmpty())
            {
                writer.text(QString(c));
                ++i;
            }
            else
            {
                writer.text(decoded);
                i = semicolon + 1;
            }
        }
        else
        {
            int stop = i + 1;
            while (stop < html.size() && html.at(stop) != QLatin1Char('<') &&
                   html.at(stop) != QLatin1Char('&'))
                ++stop;
            writer.text(html.mid(i, stop - i));
            i = stop;
        }
    }
    return writer.result();
}
