#pragma once

#include <QString>

// Turns the HTML release notes of an update answer into plain text for display, in one linear pass:
// tags are dropped (with the contents of script and style elements and of comments), <br> and the
// ends of paragraphs, list items, divisions and headings become line breaks, character references are
// decoded and runs of white space collapse as a browser would. Nothing of the answer is ever laid out
// as rich text, so hostile markup can neither load a resource nor stall the layout.
class BvReleaseNotesText
{
public:
    BvReleaseNotesText() = delete;

    // The plain text of `html`. A tag or comment without its end is kept as text from its "<" on, and a
    // "<" that starts no tag is text; a script or style element without its end hides the rest.
    static QString fromHtml(const QString& html);
};
