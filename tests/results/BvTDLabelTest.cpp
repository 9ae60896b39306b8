// The task label's rich text: the layout strings as the pages expect them, and plain texts that hold
// markup characters shown as they are.
#include "BvTDLabel.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace
{
QString shownText(const QLabel& label)
{
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}
} // namespace

TEST(BvTDLabel, titleAndDescriptionFormTwoLines)
{
    const BvTDLabel label("Geometry", "Culvert products");
    EXPECT_EQ(label.text(), QString("<html><head/><body><p><span style=\" font-size:10pt; font-weight:600; "
                                    "color:#ffffff;\">Geometry</span><br><span style=\" "
                                    "color:#6481A5;\">Culvert products</span></p></body></html>"));
    EXPECT_EQ(label.alignment(), Qt::AlignCenter);
    EXPECT_TRUE(label.wordWrap());
    EXPECT_EQ(shownText(label), QString("Geometry\nCulvert products"));
}

TEST(BvTDLabel, emptyTitleShowsTheDescriptionOnly)
{
    const BvTDLabel label("", "Loads on the surface");
    EXPECT_EQ(label.text(), QString("<html><head/><body><p><span style=\" color:#6481A5;\">Loads on the "
                                    "surface</span></p></body></html>"));
    EXPECT_EQ(shownText(label), QString("Loads on the surface"));
}

TEST(BvTDLabel, markupCharactersAreShownAsText)
{
    // Regression: the texts went into the rich text unescaped, so "<b>" turned bold and "&" began an
    // entity.
    struct Case
    {
        QString title;
        QString description;
        QString shown;
    } cases[] = {
        {"", "<b>x</b> & y", "<b>x</b> & y"},
        {"σ < 5 & \"ρ\"", "x − w/2 <i>", "σ < 5 & \"ρ\"\nx − w/2 <i>"},
        {"&amp;", "a&lt;b", "&amp;\na&lt;b"},
    };
    for (const Case& c : cases)
    {
        const BvTDLabel label(c.title, c.description);
        EXPECT_EQ(shownText(label), c.shown) << c.description.toStdString();
    }
}
