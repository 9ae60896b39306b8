#pragma once

#include "BvReportData.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <functional>
#include <vector>

class BvDocumentData;
class BvMesh;
class BvProductBuildCache;
struct BvReportPageInfo;
struct BvReportShot;
class QImage;
class QPainter;
class QPrinter;
class QRectF;
class QTextDocument;
class QTextStream;
class QWidget;

// The verification report's content: gathers the report record from the document, its analysis
// model and the build cache, prints each check's formulas with the values of its worst point and
// writes the whole report as one HTML text, and prints it with its plot images as an A4 PDF. Every
// data string is HTML-escaped where it is inserted; the style and markup helpers take markup. GUI
// thread only.
class BvReportGenerator
{
public:
    BvReportGenerator() = delete;

    // The whole report of the active document: asks for the file and the options, captures the
    // plots, prints the PDF and hands it to the desktop's viewer. True when the PDF was written and
    // handed on; every refusal or failure has told the user (parent: the dialogs' parent, lent).
    // The generation itself lives in the results layer (it needs the scene and the widgets).
    static bool generate(QWidget* parent);

    // Registers the report's pictures (":/main/extended-logo", ":/main/report-mark",
    // ":/main/report-watermark"); repeatable.
    static void initResources();
    // Printing (results layer). The report's printer: screen resolution set at construction by the
    // caller, PDF output, A4, a uniform page margin of 15 in the page layout's units.
    static void configurePrinter(QPrinter& printer);
    // The PDF's title in its metadata: the report's title, and the project when one is named.
    static QString documentTitle(const BvReportData& data);
    // Prints the laid-out document page by page with the footer and the
    // watermark; false when the printer cannot start or the page has no room for the body. A
    // heading never stands alone at a page's foot: it goes to the page of what follows it.
    static bool printDocument(QTextDocument& document, QPrinter& printer, const BvReportData& data);
    // On a document laid out in pages: every heading block (a heading level set) whose next block
    // begins on a later page starts a new page itself.
    static void keepHeadingsWithNext(QTextDocument& document);
    // The footer band: rule, report mark, program and page texts, project (or customer) centred.
    static void drawFooter(QPainter& painter, const QRectF& rect, const BvReportPageInfo& info);
    // The faint, turned program mark over the whole page.
    static void drawWatermark(QPainter& painter, const QRectF& pageRect);
    // The image at path, at most maxWidth wide, as ARGB32 with every alpha multiplied by alphaFactor;
    // null when it cannot be loaded.
    static QImage fadedImage(const QString& path, double alphaFactor, int maxWidth);
    // Writes target without ever leaving a broken file there: print writes the whole file into the
    // temporary path it is given (beside target); only a complete PDF ("%PDF-" ... "%%EOF" and a line
    // end) then replaces target. False, target untouched and no temporary left, on any failure.
    static bool writePdfReplacing(const QString& target, const std::function<bool(const QString&)>& print);

    // Capture (results layer). The shots of the report in their order: geometry, mesh, the four
    // result views, then one usage-factor view per check.
    static std::vector<BvReportShot> reportShots(const BvReportData& data);
    // Appends a result view of the report's step with both domain visibilities = showFlag.
    static void addResultShot(std::vector<BvReportShot>& shots, const BvReportData& data, const QString& name,
                              int resultKind, int component, bool showFlag);
    // Red circle and cross at the model point (x, y) of a view centred on (centerX, centerY) with
    // lengthPerPixel model metres per image pixel; nothing unless lengthPerPixel is positive and finite.
    static void drawWorstPointMarker(QImage& image, double centerX, double centerY, double lengthPerPixel,
                                     double x, double y, double fontScale);
    // How far the marker reaches from its point, in pixels, its line width and smoothed rim included.
    static double worstPointMarkerReach(double fontScale);
    // The faint report mark in the top-right corner.
    static void drawReportMark(QImage& image);
    // The report's picture of a corrugation (":/main/corrugation-k70" ...): three waves of the
    // profile's section in true proportions, 720 x 200 pixels; null for an unknown profile type.
    static QImage corrugationImage(int profileType);

    // The record of the active document of the application manager (stepIndex -1: the document's
    // selected step, else the last). valid is false when there is nothing to report.
    static BvReportData collectReportData(int stepIndex);
    // The same from explicit inputs; mesh and cache may be null (nothing to report then).
    static BvReportData collectReportData(int stepIndex, const BvDocumentData& document, const BvMesh* mesh,
                                          const BvProductBuildCache* cache);
    // Metadata, soil and top layers, profiles, steel grades, bolts and loads of the document.
    static void collectModelData(BvReportData& data, const BvDocumentData& document);

    // The formulas of one check with the values of its worst point, as an HTML fragment in the
    // default locale, ending with the check's "UF = " line.
    static QString formulaBlock(const BvReportCheck& check);

    // The whole report. images maps an image key ("geometry", "mesh", "out_N", "uf_7", ...) to the
    // file written by the image grab; a missing key leaves its picture out. when is the date and
    // time printed in the report's header.
    static QString buildHtml(const BvReportData& data, const QMap<QString, QString>& images,
                             const QDateTime& when = QDateTime::currentDateTime());

    // Markup helpers; style, content and text are markup and are not escaped.
    static QString styledSpan(const QString& style, const QString& text);
    static QString tableCell(const QString& content, const QString& align, bool shaded);
    // The image paragraph, or an empty text when images has no non-empty path for key.
    static QString imageParagraph(const QMap<QString, QString>& images, const QString& key, int width);
    static QString verdictText(bool passed);
    static QString worstPointText(const BvReportData& data, const BvReportCheck& check);
    // A section heading: a heading block (level 4, whose margins are a paragraph's), so that
    // printing can keep it with what follows.
    static void writeSubheading(QTextStream& out, const QString& text);
    static void writeKeyValueRow(QTextStream& out, const QString& key, const QString& value);
    static void writeSupportRow(QTextStream& out, const QString& label, const BvReportSupport& support);
};
