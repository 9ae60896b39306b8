/*
 * Tests BvReleaseNotesText::fromHtml, which turns HTML release notes into the plain text a reader
 * would see, with one parameterised case per rule.
 */
#include "BvReleaseNotesText.h"

#include <gtest/gtest.h>

namespace
{
struct NotesCase
{
    const char* name;
    QString html;
    QString text;
};

class ReleaseNotesTextTest : public ::testing::TestWithParam<NotesCase>
{
};

// Builds the large inputs for the scaling cases; each input comes back unchanged, because no '<'
// starts a closed tag and no '&' starts a valid reference.
QString repeated(const QString& piece, int count)
{
    return piece.repeated(count);
}
} // namespace

TEST_P(ReleaseNotesTextTest, givesThePlainText)
{
    // Tags, images, comments and the contents of script or style elements vanish, and an unclosed
    // script hides everything after it. An unclosed tag, quote or comment, a '<' that opens no
    // tag, and an invalid or out-of-range reference all stay as literal text. Block tags and every
    // br form become line breaks, runs of empty lines shrink to one, and source white space
    // collapses and is trimmed.
    EXPECT_EQ(BvReleaseNotesText::fromHtml(GetParam().html), GetParam().text);
}

// Expected texts are what a reader sees of the notes: written by hand from the HTML rules for white
// space, line breaks and character references.
INSTANTIATE_TEST_SUITE_P(
    Notes, ReleaseNotesTextTest,
    ::testing::Values(
        NotesCase{"plainTextStays", "Faster solver.", "Faster solver."},
        NotesCase{"tagsDropped", "<b>Bold</b> and <a href=\"https://x.invalid\">link</a>", "Bold and link"},
        NotesCase{"imageDropped", "before<img src=\"file:///etc/passwd\">after", "beforeafter"},
        NotesCase{"quotedGreaterThanInsideTag", "<a title=\"a>b\">text</a>", "text"},
        NotesCase{
            "scriptAndStyleContentsDropped",
            "<style>p { color: red; }</style>A<script>if (a < b) alert(1);</script>B<SCRIPT>x</SCRIPT>C",
            "ABC"},
        NotesCase{"unclosedScriptHidesTheRest", "A<script>alert(1); B", "A"},
        NotesCase{"commentDropped", "A<!-- <b>not shown</b> -->B", "AB"},
        NotesCase{"paragraphsAndItemsBreakLines",
                  "<h2>1.1</h2><p>First.</p><ul><li>One</li><li>Two</li></ul><div>End</div>",
                  "1.1\nFirst.\nOne\nTwo\nEnd"},
        NotesCase{"brBreaksInEveryForm", "a<br>b<BR/>c<br />d", "a\nb\nc\nd"},
        NotesCase{"emptyLinesAtMostOne", "a<br><br><br><br>b", "a\n\nb"},
        NotesCase{"sourceWhiteSpaceCollapses", "  One\n\t two   three  ", "One two three"},
        NotesCase{"namedEntities", "&lt;b&gt; &amp; &quot;q&quot; &apos;s&apos;", "<b> & \"q\" 's'"},
        NotesCase{"numericEntities", "&#65;&#x42;&#X43;", "ABC"},
        NotesCase{"entityInTextNotMarkup", "&lt;img src=x&gt;", "<img src=x>"},
        NotesCase{"invalidEntitiesStayAsText", "&#0; &#xD800; &#x110000; &bogus; & alone",
                  "&#0; &#xD800; &#x110000; &bogus; & alone"},
        NotesCase{"lessThanNotStartingATag", "a < b and 1<2", "a < b and 1<2"},
        NotesCase{"unclosedTagKeptAsText", "Text <b unclosed", "Text <b unclosed"},
        NotesCase{"unclosedQuoteKeptAsText", "Text <a href=\"x>more</a>", "Text <a href=\"x>more</a>"},
        NotesCase{"unclosedCommentKeptAsText", "Text <!-- open", "Text <!-- open"},
        // Each of these would cost a quadratic scan if every '<' or '&' searched the rest anew.
        NotesCase{"manyLessThanSigns", repeated("<", 256 * 1024), repeated("<", 256 * 1024)},
        NotesCase{"manyUnclosedTags", repeated("<a", 128 * 1024), repeated("<a", 128 * 1024)},
        NotesCase{"manyAmpersands", repeated("&", 256 * 1024), repeated("&", 256 * 1024)}),
    [](const ::testing::TestParamInfo<NotesCase>& info) { return std::string(info.param.name); });
