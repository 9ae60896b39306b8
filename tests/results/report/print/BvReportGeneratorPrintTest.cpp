#include "BvReportGenerator.h"
#include "BvReportPageInfo.h"
#include "report/ReportFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextStream>
#include <QTextTable>
#include <QUrl>
#include <cmath>

namespace
{
// Output of a poppler tool (poppler-utils); a tool that is missing fails the test.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
    {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class BvReportPrint : public ReportFixture
{
protected:
    // Prints the report of the fixture's analysis (no plots) with the given cover names.
    QString printReport(const QString& project, const QString& customer, int* pageCount = nullptr)
    {
        BvReportData data = collect();
        EXPECT_TRUE(data.valid);
        data.project = project;
        data.customer = customer;
        BvReportGenerator::initResources();
        QTextDocument text;
        text.setHtml(BvReportGenerator::buildHtml(data, {}));
        const QString path = dir.filePath(QString("report-%1.pdf").arg(++printed));
        QPrinter printer(QPrinter::ScreenResolution);
        BvReportGenerator::configurePrinter(printer);
        printer.setOutputFileName(path);
        EXPECT_TRUE(BvReportGenerator::printDocument(text, printer, data));
        if (pageCount)
            *pageCount = text.pageCount();
        return path;
    }

    QTemporaryDir dir;
    int printed = 0;
};

// The page a block begins on, in a document laid out in pages.
int pageOf(const QTextDocument& document, const QTextBlock& block)
{
    const QRectF box = document.documentLayout()->blockBoundingRect(block);
    return static_cast<int>(std::floor(box.top() / document.pageSize().height()));
}

// The headings (blocks with a heading level) whose next block begins on a later page.
QStringList headingsLeftAlone(const QTextDocument& document)
{
    QStringList alone;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() > 0 && block.next().isValid() &&
            pageOf(document, block.next()) != pageOf(document, block))
            alone << block.text();
    return alone;
}

// The words of a table cell that its layout broke across two lines ("Culve|rt"), from the line
// breaks the document layout made: a break between two letters or digits splits a word.
QStringList splitWords(const QTextTableCell& cell)
{
    QStringList split;
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
    {
        const QTextBlock block = it.currentBlock();
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        for (int i = 1; layout && i < layout->lineCount(); ++i)
        {
            const int at = layout->lineAt(i).textStart();
            if (at > 0 && at < text.size() && text[at - 1].isLetterOrNumber() && text[at].isLetterOrNumber())
                split << text.left(at) + "|" + text.mid(at);
        }
    }
    return split;
}
} // namespace

// Every table of a full report, laid out on the A4 body the printer gives it, fits the page width
// and keeps each of its words on one line.
TEST_F(BvReportPrint, tablesKeepTheirWordsWholeOnTheA4Body)
{
    BvReportData data = collect();
    ASSERT_TRUE(data.valid);
    ASSERT_FALSE(data.culverts.empty());
    // The optional tables too, with figures as wide as a real model prints.
    data.topLayers = {{"Asphalt", 0.085, 4.5e9, 0.35, 2400.0}};
    data.distributedLoad = {{-2.5, 12345.6, 0.0}, {2.5, 12345.6, 0.0}};
    data.lineLoads = {{-1.2, 112500.0, 0.4}};
    data.culverts[0].hasSupports = true;
    data.culverts[0].leftSupport = {true, -3.125, -0.5, 123456.0, 234567.0};
    data.culverts[0].rightSupport = {true, 3.125, -0.5, -123456.0, 234567.0};
    BvReportGenerator::initResources();
    QTextDocument text;
    text.setHtml(BvReportGenerator::buildHtml(data, {}));
    QPrinter printer(QPrinter::ScreenResolution);
    BvReportGenerator::configurePrinter(printer);
    printer.setOutputFileName(dir.filePath("tables.pdf"));
    ASSERT_TRUE(BvReportGenerator::printDocument(text, printer, data));

    // printDocument left the document laid out for the printer's page body; the text runs between
    // the root frame's margins.
    const double textRight = text.pageSize().width() - text.rootFrame()->frameFormat().rightMargin();
    int tables = 0;
    for (QTextFrame* frame : text.rootFrame()->childFrames())
    {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        ++tables;
        const QRectF box = text.documentLayout()->frameBoundingRect(table);
        EXPECT_LE(box.right(), textRight + 0.5) << "table " << tables;
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c)
            {
                const QStringList split = splitWords(table->cellAt(r, c));
                EXPECT_TRUE(split.isEmpty()) << "table " << tables << " row " << r << " column " << c << ": "
                                             << split.join(", ").toStdString();
            }
    }
    EXPECT_GT(tables, 0);
    EXPECT_TRUE(headingsLeftAlone(text).isEmpty()) << headingsLeftAlone(text).join(", ").toStdString();
}

// A section heading goes to the next page with what follows it, whatever that is, wherever the text
// before it ends. Regression: "Model output" and others stood alone at the foot of a page.
TEST(BvReportHeadings, keepWithWhatFollowsAtEveryPageFoot)
{
    struct Case
    {
        const char* name;
        QString follower;
    };
    const Case cases[] = {
        {"paragraph",
         "<p>" + BvReportGenerator::styledSpan("font-size:11px;", "Text under the heading.") + "</p>"},
        {"table", "<table border=\"1\"><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"},
        {"image", "<p><img src=\"mem:picture\" width=\"300\" height=\"220\"></p>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int moved = 0;
        for (int lines = 0; lines < 45; ++lines)
        {
            SCOPED_TRACE(lines);
            QString html;
            QTextStream out(&html);
            for (int i = 0; i < lines; ++i)
                out << "<p>Line " << i << "</p>";
            BvReportGenerator::writeSubheading(out, "Model output");
            out << c.follower << "<p>After.</p>";
            out.flush();
            QTextDocument document;
            document.addResource(QTextDocument::ImageResource, QUrl("mem:picture"),
                                 QImage(300, 220, QImage::Format_RGB32));
            document.setHtml(html);
            document.setPageSize(QSizeF(500, 700));
            BvReportGenerator::keepHeadingsWithNext(document);
            EXPECT_TRUE(headingsLeftAlone(document).isEmpty());
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
                moved += block.blockFormat().headingLevel() > 0 &&
                         (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        }
        // The sweep reached the page foot at least once, where the heading had to move.
        EXPECT_GT(moved, 0);
    }
}

TEST_F(BvReportPrint, writesA4PagesWithFooterOnEveryPage)
{
    int pageCount = 0;
    const QString path = printReport("Bridge 12", "ACME Roads", &pageCount);
    const QString info = run("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84(2|1\\.89) pts \\(A4\\)")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pageCount))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Creator:\\s+Vantrel 1\\.0\\.0\\n"))) << info.toStdString();
    ASSERT_GT(pageCount, 1);

    // Titles may wrap; the fonts set "fi" as a ligature.
    const QString all = run("pdftotext", {path, "-"}).normalized(QString::NormalizationForm_KC).simplified();
    EXPECT_TRUE(all.contains("Calculation Report"));
    EXPECT_TRUE(all.contains("Structural Verification Report"));
    for (int page = 1; page <= pageCount; ++page)
    {
        const QString text =
            run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), path, "-"});
        EXPECT_TRUE(text.contains(QString("Page %1 of %2").arg(page).arg(pageCount))) << page;
        EXPECT_TRUE(text.contains("Bridge 12")) << page;
    }
}

TEST_F(BvReportPrint, footerNamesTheProjectElseTheCustomer)
{
    struct Case
    {
        const char* project;
        const char* customer;
        const char* shown;
    };
    const Case cases[] = {{"Bridge 12", "ACME Roads", "Bridge 12"}, {"   ", "ACME Roads", "ACME Roads"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        const QString path = printReport(c.project, c.customer);
        const QString lastPage = run("pdftotext", {"-f", "2", "-l", "2", path, "-"});
        EXPECT_TRUE(lastPage.contains(c.shown));
    }
}

TEST_F(BvReportPrint, pagesShowTheFooterRuleAndTheWatermark)
{
    const QString path = printReport("Bridge 12", "");
    const QString prefix = dir.filePath("page");
    run("pdftoppm", {"-png", "-r", "150", "-f", "2", "-l", "2", path, prefix});
    const QStringList pngs = QDir(dir.path()).entryList({"page*.png"});
    ASSERT_EQ(pngs.size(), 1);
    const QImage page(dir.filePath(pngs.first()));
    ASSERT_FALSE(page.isNull());

    // The rule rgb(154, 160, 166), 0.2 mm (about 1.2 px at 150 dpi) across the text width, in the
    // lowest eighth of the page.
    int ruleRow = -1;
    for (int y = page.height() * 7 / 8; y < page.height() && ruleRow < 0; ++y)
    {
        int matches = 0;
        for (int x = 0; x < page.width(); ++x)
        {
            const QColor c = page.pixelColor(x, y);
            matches += std::abs(c.red() - 154) <= 12 && std::abs(c.green() - 160) <= 12 &&
                       std::abs(c.blue() - 166) <= 12;
        }
        if (matches > page.width() / 2)
            ruleRow = y;
    }
    EXPECT_GT(ruleRow, 0) << "no footer rule";

    // The watermark: 8 % of its blue over white leaves faint, not white and not dark pixels around
    // the centre of the page.
    int faint = 0;
    const QRect centre(page.width() * 3 / 8, page.height() * 3 / 8, page.width() / 4, page.height() / 4);
    for (int y = centre.top(); y <= centre.bottom(); ++y)
        for (int x = centre.left(); x <= centre.right(); ++x)
        {
            const QColor c = page.pixelColor(x, y);
            faint += c.blue() >= 225 && c.blue() < 253 && c.red() < c.blue();
        }
    EXPECT_GT(faint, 500);
}

TEST_F(BvReportPrint, refusesAPageWithoutRoomForTheBody)
{
    QTextDocument text;
    text.setPlainText("x");
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QSizeF(30, 18), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    printer.setOutputFileName(dir.filePath("small.pdf"));
    EXPECT_FALSE(BvReportGenerator::printDocument(text, printer, BvReportData()));
}

TEST(BvReportFadedImage, scalesAlphaKeepsColoursAndCapsTheWidth)
{
    struct Case
    {
        int width;
        int alpha;
        double factor;
        int expectedWidth;
        int expectedAlpha; // round(alpha x factor)
    };
    const Case cases[] = {{100, 200, 0.08, 100, 16}, {100, 255, 0.22, 100, 56}, {2000, 255, 0.08, 1600, 20}};
    QTemporaryDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        QImage source(c.width, 10, QImage::Format_ARGB32);
        source.fill(QColor(10, 120, 230, c.alpha));
        const QString path = dir.filePath(QString("in-%1-%2.png").arg(c.width).arg(c.alpha));
        ASSERT_TRUE(source.save(path));
        const QImage faded = BvReportGenerator::fadedImage(path, c.factor, 1600);
        ASSERT_EQ(faded.width(), c.expectedWidth);
        EXPECT_EQ(faded.format(), QImage::Format_ARGB32);
        const QRgb p = faded.pixel(c.expectedWidth / 2, 5);
        EXPECT_EQ(qAlpha(p), c.expectedAlpha);
        EXPECT_EQ(qRed(p), 10);
        EXPECT_EQ(qGreen(p), 120);
        EXPECT_EQ(qBlue(p), 230);
    }
    EXPECT_TRUE(BvReportGenerator::fadedImage(dir.filePath("missing.png"), 0.5, 100).isNull());
}

TEST(BvReportFooter, drawsNothingWithoutRoomForItsRow)
{
    QImage image(400, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QImage before = image;
    BvReportPageInfo info;
    info.project = "Bridge 12";
    QPainter painter(&image);
    // 3 mm at the image's 96 dpi is about 11.3 pixels: a 10-pixel band leaves no row.
    BvReportGenerator::drawFooter(painter, QRectF(0, 50, 400, 10), info);
    painter.end();
    EXPECT_EQ(image, before);
}

TEST(BvReportPdfReplace, neverLeavesABrokenFileOrATemporary)
{
    const QByteArray previous = "%PDF-1.4\nthe previous report\n%%EOF\n";
    const QByteArray complete = "%PDF-1.4\nthe new report\n%%EOF\n";
    struct Case
    {
        const char* name;
        const char* target; // relative to a fresh folder holding "old.pdf" and the regular file "plain"
        QByteArray printed; // written by the print step
        bool printSucceeds;
        bool written;
    };
    const Case cases[] = {
        {"print fails", "old.pdf", complete, false, false},
        {"truncated file", "old.pdf", "%PDF-1.4\n1 0 obj", true, false},
        {"no end of file line", "old.pdf", "%PDF-1.4\n%%EOF", true, false},
        {"parent is a regular file", "plain/new.pdf", complete, true, false},
        {"target is a folder", "folder.pdf", complete, true, false},
        {"complete file replaces", "old.pdf", complete, true, true},
        {"complete new file", "new.pdf", complete, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(writeBytes(dir.filePath("old.pdf"), previous));
        ASSERT_TRUE(writeBytes(dir.filePath("plain"), "x"));
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QString target = dir.filePath(c.target);
        const bool written = BvReportGenerator::writePdfReplacing(
            target,
            [&](const QString& temporary)
            {
                EXPECT_EQ(QFileInfo(temporary).absolutePath(), QFileInfo(target).absolutePath());
                return writeBytes(temporary, c.printed) && c.printSucceeds;
            });
        EXPECT_EQ(written, c.written);
        QStringList after =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (written)
        {
            EXPECT_EQ(readAll(target), complete);
            after.removeAll(QFileInfo(target).fileName());
            QStringList expected = before;
            expected.removeAll(QFileInfo(target).fileName());
            EXPECT_EQ(after, expected);
        }
        else
        {
            EXPECT_EQ(after, before); // no temporary left beside the target
            EXPECT_EQ(readAll(dir.filePath("old.pdf")), previous);
        }
    }
}
