/*
 * Prints a prepared report document to PDF. configurePrinter sets up an A4 PDF printer.
 * printDocument lays the QTextDocument out on page bodies that leave a footer strip at the bottom,
 * and moves any heading that would end a page onto the next page. It then draws each page's slice
 * of the layout, followed by that page's footer and a rotated, faded watermark. Each footer takes
 * its page number, the page count, the project or customer and one print-time timestamp from a
 * shared BvReportPageInfo, and its images come from the resource collection that initResources
 * registers. writePdfReplacing prints through a caller's callback into a hidden temporary file
 * beside the target, and replaces the target only with bytes that look like a finished PDF.
 */
#include "BvReportGenerator.h"
#include "BvReportPageInfo.h"
#include "BvSaveFile.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QtMath>
#include <cmath>

namespace
{
const char* const programVersion = "1.0.0";

double deviceDpi(const QPainter& painter)
{
    // Falls back to 96 dots per inch when the painter has no device, so the millimetre sizes below
    // still give a positive length.
    return painter.device() ? painter.device()->logicalDpiY() : 96.0;
}

// A file the PDF printer finished: "%PDF-" at the start, "%%EOF" and a line end at the close.
bool isCompletePdf(const QByteArray& bytes)
{
    return bytes.startsWith("%PDF-") && (bytes.endsWith("%%EOF\n") || bytes.endsWith("%%EOF\r\n"));
}
} // namespace

static void initReportResources()
{
    Q_INIT_RESOURCE(report);
}

void BvReportGenerator::initResources()
{
    // A function-local static runs the registration once (thread-safe initialisation since C++11),
    // however many images are later loaded; the comma expression only gives the static a value.
    static const bool done = (initReportResources(), true);
    (void)done;
}

// Loads an image, shrinks it to at most maxWidth (0 or less keeps its size) and multiplies each
// pixel's alpha by alphaFactor; a path that does not load gives a null image.
QImage BvReportGenerator::fadedImage(const QString& path, double alphaFactor, int maxWidth)
{
    initResources();
    QImage image(path);
    if (image.isNull())
        return QImage();
    if (maxWidth > 0 && image.width() > maxWidth)
        image = image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    // ARGB32 stores each pixel as one 32-bit QRgb, which the scan-line cast below relies on, and
    // gives opaque source formats an alpha channel to scale.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb p = line[x];
            // With alphaFactor 0.08 an opaque pixel (alpha 255) becomes round(20.4) = 20; a factor
            // above 1 is clamped at 255.
            const int alpha = qBound(0, qRound(qAlpha(p) * alphaFactor), 255);
            line[x] = qRgba(qRed(p), qGreen(p), qBlue(p), alpha);
        }
    }
    return image;
}

void BvReportGenerator::drawWatermark(QPainter& painter, const QRectF& pageRect)
{
    // Built on the first call and reused for every later page, so the per-pixel fade runs once per
    // program run.
    static const QImage mark = fadedImage(":/main/report-watermark", 0.08, 1600);
    if (mark.isNull() || mark.width() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.translate(pageRect.center());
    painter.rotate(-45.0);
    // The mark spans 85% of the page diagonal along the rotated axis and keeps its aspect ratio; a
    // 1000 x 1400 page has a diagonal of about 1720, so the mark is about 1462 wide.
    const double width = 0.85 * std::hypot(pageRect.width(), pageRect.height());
    const double height = width * mark.height() / mark.width();
    painter.drawImage(QRectF(-width / 2, -height / 2, width, height), mark);
    painter.restore();
}

void BvReportGenerator::drawFooter(QPainter& painter, const QRectF& rect, const BvReportPageInfo& info)
{
    const double dpi = deviceDpi(painter);
    // 1.5 mm in device pixels, about 70.9 at 1200 dpi; the content height h is the strip height
    // less one gap above and one below.
    const double gap = dpi * 1.5 / 25.4;
    const double h = rect.height() - 2 * gap;
    // A strip no taller than two gaps leaves no room for content, so nothing is drawn, not even
    // the rule.
    if (h <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    // A 0.2 mm grey rule along the strip's top edge separates the footer from the body.
    painter.setPen(QPen(QColor(154, 160, 166), dpi * 0.2 / 25.4));
    painter.drawLine(QPointF(rect.left(), rect.top()), QPointF(rect.right(), rect.top()));

    const double top = rect.top() + gap;
    double freeLeft = rect.left();
    // Loaded and scaled once for all pages; drawn at the full content height h with its width from
    // its aspect ratio, after which the free space starts two gaps to its right.
    static const QImage logo = []
    {
        initResources();
        const QImage image(":/main/report-mark");
        return image.isNull() ? image : image.scaledToWidth(256, Qt::SmoothTransformation);
    }();
    if (!logo.isNull() && logo.height() > 0)
    {
        const double width = h * logo.width() / logo.height();
        painter.drawImage(QRectF(rect.left(), top, width, h), logo);
        freeLeft = rect.left() + width + 2 * gap;
    }

    QFont font = painter.font();
    font.setPointSizeF(6.5);
    font.setWeight(50);
    painter.setFont(font);
    painter.setPen(QColor(110, 110, 110));

    // When a generation time is set, the first right-hand line also shows it in the locale's short
    // format.
    QString line1 = QString("Vantrel ") + programVersion;
    if (info.generatedAt.isValid())
        line1 += " - " + QLocale().toString(info.generatedAt, QLocale::ShortFormat);
    const QString line2 =
        QCoreApplication::translate("BvReportPageDecor", "Page %1 of %2").arg(info.page).arg(info.pageCount);
    const QFontMetricsF metrics(font, painter.device());
    // The right-hand block is as wide as the longer of its two lines, so both lines end at the
    // strip's right edge and the block's left edge bounds the middle text.
    const double blockWidth = std::max(metrics.horizontalAdvance(line1), metrics.horizontalAdvance(line2));
    const QRectF block(rect.right() - blockWidth, top, blockWidth, h);
    painter.drawText(QRectF(block.left(), top, blockWidth, h / 2), Qt::AlignRight | Qt::AlignVCenter, line1);
    painter.drawText(QRectF(block.left(), top + h / 2, blockWidth, h / 2), Qt::AlignRight | Qt::AlignVCenter,
                     line2);

    // The middle text is the project, or the customer when the project is blank, elided to the
    // space between logo and right block; if that space is not positive, nothing is drawn.
    QString middle = info.project.trimmed();
    if (middle.isEmpty())
        middle = info.customer.trimmed();
    const double middleWidth = block.left() - 2 * gap - freeLeft;
    if (middleWidth > 0 && !middle.isEmpty())
        painter.drawText(QRectF(freeLeft, top, middleWidth, h), Qt::AlignCenter,
                         metrics.elidedText(middle, Qt::ElideRight, middleWidth));
    painter.restore();
}

void BvReportGenerator::configurePrinter(QPrinter& printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The PDF's metadata names the program that made it.
    printer.setCreator(QString("Vantrel ") + programVersion);
    // A4 with 15 mm margins on every side; setPageMargins without a unit argument takes
    // millimetres.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15));
}

QString BvReportGenerator::documentTitle(const BvReportData& data)
{
    const QString title = QCoreApplication::translate("BvReportGenerator", "Structural Verification Report");
    // A blank or whitespace-only project gives the title alone; otherwise the trimmed project
    // follows after an en dash.
    return data.project.trimmed().isEmpty() ? title
                                            : title + QStringLiteral(" \u2013 ") + data.project.trimmed();
}

bool BvReportGenerator::printDocument(QTextDocument& document, QPrinter& printer, const BvReportData& data)
{
    QPainter painter(&printer);
    // When the painter does not become active, nothing can be drawn and the caller gets false.
    if (!painter.isActive())
        return false;
    // Only the paint rectangle's size is used; page coordinates start at 0,0.
    const QRectF paintRect = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF page(0, 0, paintRect.width(), paintRect.height());
    const double resolution = printer.resolution() > 0 ? printer.resolution() : 96.0;
    // The footer strip is 10 mm in printer pixels, taken off the bottom of every page; at 1200 dpi
    // that is about 472 pixels.
    const double footerHeight = resolution * 10.0 / 25.4;
    const QSizeF body(page.width(), page.height() - footerHeight);
    if (body.height() <= 0 || body.width() <= 0)
    {
        painter.end();
        return false;
    }
    // The root-frame margin in printer pixels, in proportion to the printer's logical DPI; the
    // same value insets the footer horizontally so that it lines up with the text.
    const int margin = static_cast<int>(printer.logicalDpiY() * 0.7874015748031495);
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(margin);
    document.rootFrame()->setFrameFormat(frame);
    // Laying out against the printer gives font metrics at the printer's resolution, so the breaks
    // computed here match what is drawn.
    document.documentLayout()->setPaintDevice(&printer);
    // The page size given to the document is the body, the page minus the footer, so pageCount and
    // the slices below count bodies.
    document.setPageSize(body);
    // Needs the page size already set, because it reads block positions from this layout; the
    // breaks it adds can change pageCount, which is read only afterwards.
    keepHeadingsWithNext(document);
    const int pageCount = document.pageCount();

    BvReportPageInfo info;
    info.pageCount = pageCount;
    info.project = data.project;
    info.customer = data.customer;
    // One timestamp for all pages, so every footer shows the same time.
    info.generatedAt = QDateTime::currentDateTime();
    for (int i = 0; i < pageCount; ++i)
    {
        if (i > 0 && !printer.newPage())
            return false;
        // Page i shows the layout band from i body heights down one body height; with bodies 3000
        // high, page 3 (i = 2) draws layout y 6000 to 9000, shifted to the top of the sheet.
        const QRectF clip(0, i * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(0, -i * body.height());
        painter.setClipRect(clip, Qt::ReplaceClip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        // Body text is drawn black whatever the application palette holds.
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();

        info.page = i + 1;
        // Drawn after restore(), so the footer and watermark use untranslated page coordinates;
        // the footer sits just below the body and the watermark is painted over everything.
        drawFooter(painter, QRectF(margin, body.height(), page.width() - 2 * margin, footerHeight), info);
        drawWatermark(painter, page);
    }
    // The result is whether the painter ended cleanly.
    return painter.end();
}

// Forces a page break before each heading whose next block starts on a later page, so the heading
// moves with its content; nothing happens without a positive page height.
void BvReportGenerator::keepHeadingsWithNext(QTextDocument& document)
{
    const double pageHeight = document.pageSize().height();
    if (!(pageHeight > 0))
        return;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    // Page index from a block's top in document coordinates: a block starting 2.5 page heights
    // down lies on page 2.
    const auto pageOf = [&](const QTextBlock& block)
    { return static_cast<int>(std::floor(layout->blockBoundingRect(block).top() / pageHeight)); };
    // One pass in reading order: each break moves everything after it, which the layout redoes up to
    // a block before that block is asked for its place.
    bool moved = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    {
        const QTextBlock next = block.next();
        // Skips the last block, non-headings, and headings whose next block starts on the same
        // page or an earlier one.
        if (!next.isValid() || block.blockFormat().headingLevel() == 0 || pageOf(next) <= pageOf(block))
            continue;
        QTextBlockFormat format = block.blockFormat();
        // Keeps any break flags already set and adds break-before.
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
        moved = true;
    }
    // Past the last block asked for, the layout after a change is only partly redone (drawing then
    // missed whole pages): lay the document out afresh for its pages.
    if (moved)
    {
        const QSizeF pageSize = document.pageSize();
        document.setPageSize(QSizeF());
        document.setPageSize(pageSize);
    }
}

bool BvReportGenerator::writePdfReplacing(const QString& target,
                                          const std::function<bool(const QString&)>& print)
{
    const QFileInfo info(target);
    // A directory target fails at once, before any file is made.
    if (info.isDir())
        return false;
    // A hidden file with a random suffix in the target's own folder; the QTemporaryFile removes it
    // when this function returns.
    QTemporaryFile temporary(info.absolutePath() + "/." + info.fileName() + "-XXXXXX.part");
    if (!temporary.open())
        return false;
    // Closed so that the callback can open the path itself, while the object keeps the name
    // reserved until scope end.
    temporary.close();
    if (!print(temporary.fileName()))
        return false;
    QFile printed(temporary.fileName());
    if (!printed.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = printed.readAll();
    printed.close();
    // A failed or cut-off print leaves the existing target untouched.
    if (!isCompletePdf(bytes))
        return false;
    BvSaveFile save(target);
    // The target is written only when BvSaveFile opens, writes and commits in that order, each
    // step succeeding.
    return save.open() && save.write(bytes) && save.commit();
}
