/*
 * Tests that BvReportGenerator::buildHtml turns a BvReportData record and a map of image keys to
 * file paths into one HTML document. The tests cover which optional sections appear for which
 * data, the order of headings and table rows, and the verdict wording for passing, failing,
 * earlier-step and unfinished analyses. They also check that every data string is escaped and
 * which resources the rendered page asks Qt to load. Each test starts from sampleReport, edits a
 * few fields, and reads the result as raw HTML or as QTextDocument plain text, under a LocaleGuard
 * that fixes number formatting. RecordingDocument sits in front of Qt's resource loader so a test
 * can list every URL that layout and painting request.
 */
#include "BvReportGenerator.h"
#include "LocaleGuard.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSet>
#include <QTextDocument>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace
{
// A fixed timestamp passed to every buildHtml call, so the Date header row can be compared with
// the same value formatted by the C locale.
const QDateTime reportTime(QDate(2026, 3, 1), QTime(9, 30));

// A small SLS report of one K200 culvert with two soil layers, V1 and the envelope.
BvReportData sampleReport()
{
    BvReportData data;
    data.valid = true;
    data.sls = true;
    // Stage is stored counting from zero and printed one higher, while step is printed as stored:
    // stage 2 and step 4 read "stage 3 / step 4" in the header.
    data.stage = 2;
    data.step = 4;
    // Printed to three decimals, so 0.75 reads "&lambda;=0.750".
    data.lambda = 0.75;
    // The four partial factors print on one row in the order M0, M1, M2, soil, each to two
    // decimals: "1.05 / 1.10 / 1.25 / 1.30".
    data.gammaM0 = 1.05;
    data.gammaM1 = 1.1;
    data.gammaM2 = 1.25;
    data.gammaMsoil = 1.3;
    // Rounded to three decimals in the overall line and the summary, so 0.5883 reads 0.588.
    data.maxUsageFactor = 0.5883;
    BvReportCulvert culvert;
    culvert.productIndex = 0;
    culvert.profile = "K200";
    culvert.thickness = "K200_3_0";
    culvert.category = "K200 A";
    culvert.steelGrade = "S355MC";
    culvert.boltSize = "M20";
    culvert.boltClass = "10.9";
    // Combined with boltSize and boltClass into the product table's Bolts cell as "10×M20
    // cl.10.9".
    culvert.boltsPerMetre = 10;
    // Cover height is soil plus asphalt, here 1.5 + 0.0, and the geometry table prints H, h and H
    // + h to two decimals.
    culvert.soilHeight = 1.5;
    culvert.asphaltHeight = 0.0;
    culvert.coverHeight = 1.5;
    culvert.topRadius = 3.0;
    culvert.span = 6.25;
    // When false, the geometry table leaves out the top radius and span values, as the "unknown
    // geometry" case checks.
    culvert.geometryKnown = true;
    data.culverts = {culvert};
    BvReportCheck envelope;
    envelope.checkId = 7;
    envelope.label = "Envelope (max)";
    envelope.maxUsageFactor = 0.5883;
    envelope.passed = true;
    envelope.hasWorstPoint = true;
    envelope.worstProduct = 0;
    // V1 copies the envelope's pass flag, usage factor and worst product, then takes its own id,
    // label and worst point, which prints as "(1.500; -0.250) m".
    BvReportCheck v1 = envelope;
    v1.checkId = 0;
    v1.label = "SLE stress (V1)";
    v1.worstX = 1.5;
    v1.worstY = -0.25;
    // The envelope comes first because the summary lists checks in this order; the tests reach V1
    // as checks[1].
    data.checks = {envelope, v1};
    // The layer whose last flag is true is the laying plane, which the soil table labels "Laying"
    // instead of a number; the others are numbered 1 and 2 in order.
    data.soilLayers = {{"Laying plane", 1.0, 0.3, 1800.0, 0.0, 0.0, 0.0, true},
                       {"Sand", 2e7, 0.3, 1800.0, 1000.0, 41.0, 13.7, false},
                       {"Clay", 5e6, 0.35, 1900.0, 12340.0, 25.0, 0.0, false}};
    // With self weight on and its factor 1.0, the loads section reads "included (&gamma; = 1.00)".
    data.selfWeight = true;
    data.gammaSelfWeight = 1.0;
    data.gammaGeneric = 1.0;
    // "Generic" with neither road nor railway flags set keeps the lane and slipper rows out of the
    // sample.
    data.trafficScheme = "Generic";
    return data;
}

// Rendering through QTextDocument decodes entities and drops tags, putting each table cell on its
// own line; the ordering tests rely on this.
QString plainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// A text document that records every resource its layout and painting ask for, and loads none.
class RecordingDocument : public QTextDocument
{
public:
    // Every URL string asked for, with repeats collapsed by the set.
    QSet<QString> requested;

protected:
    // Returning an empty QVariant loads nothing, so the document lays out with missing images and
    // the test only learns what was asked for.
    QVariant loadResource(int, const QUrl& name) override
    {
        requested.insert(name.toString());
        return QVariant();
    }
};
} // namespace

// Each case edits a fresh sample with its lambda, then lists substrings that must and must not
// occur in the raw HTML. The sample's absent list shows that those sections appear only when their
// data is present.
TEST(BvReportGenerator_buildHtml, optionalSections)
{
    const LocaleGuard c(QLocale::c());
    const struct
    {
        const char* name;
        std::function<void(BvReportData&)> change;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {"sample",
         [](BvReportData&) {},
         {"Culverts in the model", "Geotechnical characteristics of the soil layers", "Asphalt h [m]",
          "Structural Verification Report", "included (&gamma; = 1.00)"},
         {"Characteristics of the asphalt layers", "Characteristics of the steel corrugation",
          "Materials (plates and bolts)", "Loaded lanes", "Slipper length", "Distributed load",
          "Line loads (wheels)", "Calculation detail", "Support reactions", "<img src=\"/"}},
        {"top layer",
         [](BvReportData& d) {
             // Thickness 0.08 prints as 0.080 and modulus 3e10 prints in exponent form as 3e+10.
             d.topLayers = {{"Asphalt", 0.08, 3e10, 0.2, 2500.0}};
         },
         {"Characteristics of the asphalt layers (elastic)", ">0.080<", ">3e+10<"},
         {}},
        {"corrugation",
         [](BvReportData& d) {
             // The image path is written into the img tag as given, at width 360; the last profile
             // value 1.332478 prints as 1.33248.
             d.corrugations = {
                 {"K200", ":/main/corrugation-k200", {{3.0, 1356.4, 46.77, 62.32, 3.54, 1.332478}}}};
         },
         {"Characteristics of the steel corrugation", "Corrugation K200",
          "<p align=\"center\"><img src=\":/main/corrugation-k200\" width=\"360\"></p>", ">1356.4<",
          ">46.77<", ">1.33248<"},
         {"Materials (plates and bolts)"}},
        {"steel only",
         [](BvReportData& d) {
             // Strengths given in Pa print in N/mm²: 355e6 reads 355 and the range reads "430 -
             // 550". With no bolts, the torque column stays out.
             d.steelGrades = {{"S355MC", "EN 10149-2:2013", 355e6, 430e6, 550e6}};
         },
         {"Materials (plates and bolts)", ">355<", ">430 - 550<"},
         {"Min torque"}},
        {"bolts, one without torque",
         [](BvReportData& d) {
             // The M12 entry has zero torques and prints "-" in their cells, while 8e8 prints as
             // 800.
             d.bolts = {{"M12", "10.9", 1e9, 0.0, 0.0}, {"M20", "8.8", 8e8, 220.0, 439.0}};
         },
         {"Materials (plates and bolts)", "<p></p>", ">-<", ">220<", ">439<", ">800<"},
         {"ReH"}},
        {"road",
         [](BvReportData& d)
         {
             // Road rows print the four alpha factors to two decimals and x0 to three, so 1.25
             // reads 1.250; the railway slipper row stays out.
             d.trafficScheme = "LM1";
             d.roadScheme = true;
             d.roadLanes = 3;
             d.roadAlphaQ1 = 0.9;
             d.roadAlphaQ2 = 1.0;
             d.roadAlphaQ3 = 1.0;
             d.roadAlphaq = 0.8;
             d.roadX0 = 1.25;
             d.renderMode = "Source tandem";
         },
         {"Loaded lanes", "&alpha;Q1=0.90  &alpha;Q2=1.00  &alpha;Q3=1.00  &alpha;q1=0.80", ">1.250<",
          "Source tandem"},
         {"Slipper length", "Anchor x0"}},
        {"railway",
         [](BvReportData& d)
         {
             // Railway rows print Phi to two decimals and the slipper length to three, so 1.2
             // reads 1.20 and 2.6 reads 2.600; lane and render-mode rows stay out.
             d.trafficScheme = "RailwaySW2";
             d.railwayScheme = true;
             d.railwayAlpha = 1.1;
             d.railwayPhi = 1.2;
             d.railwaySlipperLength = 2.6;
         },
         {"&Phi;", ">1.20<", "Anchor x0 [m]", ">2.600<"},
         {"Loaded lanes", "Render mode"}},
        {"loads",
         [](BvReportData& d)
         {
             // Positions print to three decimals and distributed values to one, so 12.5 reads
             // 12.500 and 2500.44 reads 2500.4.
             d.distributedLoad = {{0.0, 10000.0, 0.0}, {12.5, 2500.44, 0.0}};
             d.lineLoads = {{4.0, 150000.0, 0.4}};
         },
         {"Distributed load", ">12.500<", ">2500.4<", "Line loads (wheels)", ">150000.0<", ">0.400<"},
         {}},
        {"traffic detail",
         [](BvReportData& d) { d.trafficDetail = "q = 9 kN/m2 <x>"; },
         {"Calculation detail (LM1 / LM2)",
          "<pre style=\"font-size:9px;color:rgb(0,0,0);\">q = 9 kN/m2 &lt;x&gt;</pre>"},
         {}},
        {"supports",
         [](BvReportData& d)
         {
             // Reactions given per metre in N print in kN/m to two decimals: 12345 reads 12.35 and
             // -67890 reads -67.89. Only the left support is valid, so no right-foot row appears.
             d.culverts[0].hasSupports = true;
             d.culverts[0].leftSupport = {true, -3.0, 0.5, 12345.0, -67890.0};
         },
         {"Support reactions at the fixed points (open sections)", "at stage 3 / step 4.",
          "Culvert 1 - K200 A", "Left foot", ">-3.000<", ">12.35<", ">-67.89<"},
         {"Right foot"}},
        {"unknown geometry, no worst point",
         [](BvReportData& d)
         {
             // With no worst point, V1's page says its sheet carries no demand instead of naming a
             // point.
             d.culverts[0].geometryKnown = false;
             d.checks[1].hasWorstPoint = false;
         },
         {"no demand on the culvert sheet"},
         {">3.000<", ">6.250<"}},
    };
    for (const auto& c : cases)
    {
        BvReportData data = sampleReport();
        c.change(data);
        // An empty image map must produce no path-based img tags, which the sample's absent list
        // checks.
        const QString html = BvReportGenerator::buildHtml(data, {}, reportTime);
        for (const char* text : c.present)
            EXPECT_TRUE(html.contains(QString::fromUtf8(text))) << c.name << ": " << text;
        for (const char* text : c.absent)
            EXPECT_FALSE(html.contains(QString::fromUtf8(text))) << c.name << ": " << text;
    }
}

// Checks section order, table layout and number formatting on the plain text, then a few exact
// header cells and image paragraphs on the raw HTML.
TEST(BvReportGenerator_buildHtml, headingsTablesAndNumbers)
{
    const LocaleGuard c(QLocale::c());
    BvReportData data = sampleReport();
    data.culverts[0].hasSupports = true;
    data.culverts[0].leftSupport = {true, -3.0, 0.5, 1000.0, 2000.0};
    data.topLayers = {{"Asphalt", 0.08, 3e10, 0.2, 2500.0}};
    // Only "geometry" is registered, so exactly one grab paragraph appears besides the logo.
    const QString html = BvReportGenerator::buildHtml(data, {{"geometry", "/tmp/shot_1.png"}}, reportTime);
    const QString text = plainText(html);
    const char* headings[] = {
        "Calculation Report", "Vantrel (Buried Corrugated-Steel Culvert Verification)",
        "Culverts in the model", "Model geometry", "Geotechnical characteristics of the soil layers",
        "Characteristics of the asphalt layers (elastic)", "Mesh", "External loads", "Model output",
        "Support reactions at the fixed points (open sections)", "Structural Verification Report",
        "Overall result: SATISFIED (envelope max UF = 0.588)",
        // Regression: the "<" of this sentence opened a tag that ate the text.
        "Envelope of the active checks. Green < 0.8, orange 0.8-1.0, red > 1.0 (limit).", "Checks summary",
        "SLE stress (V1)\nServiceability (SLS)",
        "Worst point: Culvert 1 (K200 K200_3_0) \u2013 point (1.500; -0.250) m", "Result: VERIFIED"};
    // Each heading must be found at or after the previous one's position. Taking the max keeps a
    // failed search, which returns -1, from moving the start back.
    int at = 0;
    for (const char* heading : headings)
    {
        const int found = text.indexOf(QString::fromUtf8(heading), at);
        EXPECT_GE(found, at) << heading;
        at = std::max(at, found);
    }
    // Header rows; the date is the given one.
    EXPECT_TRUE(html.contains(
        ">Date</span></td><td><span style=\"font-size:11px;font-weight:normal;color:rgb(0,0,0);\">" +
        QLocale::c().toString(reportTime, QLocale::ShortFormat) + "<"));
    // Set by sls being true in the sample.
    EXPECT_TRUE(html.contains(">SLS (characteristic / serviceability)<"));
    EXPECT_TRUE(html.contains(">stage 3 / step 4 (&lambda;=0.750)<"));
    EXPECT_TRUE(html.contains(">1.05 / 1.10 / 1.25 / 1.30<"));
    // The culvert in two tables that both name it: its product, then R_t 3.000, D 6.250, H 1.50,
    // h 0.00, H + h 1.50.
    const int product = text.indexOf(QString::fromUtf8(
        "Culvert\nProfile\nThickness\nCategory\nSteel\nBolts\nCulvert 1\nK200\nK200_3_0\nK200 A\nS355MC\n"
        "10×M20 cl.10.9\n"));
    const int geometry =
        text.indexOf(QString::fromUtf8("Culvert\nRt [m]\nD [m]\nCover H [m]\nAsphalt h [m]\nH + h "
                                       "[m]\nCulvert 1\n3.000\n6.250\n1.50\n0.00\n1.50\n"));
    // Both tables list "Culvert", so the geometry table is located by its full header and row and
    // must come after the product table.
    EXPECT_GE(product, 0);
    EXPECT_GT(geometry, product);
    // Soil table: "Laying" first, then 1, 2; E and c to 4 significant digits.
    const int laying = text.indexOf("Laying\nLaying plane");
    const int first = text.indexOf("1\nSand\n2e+07\n0.30\n1800.0\n1000\n41.0\n13.7");
    const int second = text.indexOf("2\nClay\n5e+06\n0.35\n1900.0\n1.234e+04\n25.0\n0.0");
    // The laying plane row precedes layers 1 and 2. E and c print to four significant digits, so
    // 12340 reads 1.234e+04.
    EXPECT_GE(laying, 0);
    EXPECT_GT(first, laying);
    EXPECT_GT(second, first);
    // Support row: x, y 3 decimals; reactions per metre of culvert in kN/m, 2 decimals.
    EXPECT_GE(
        text.indexOf("Support\nx [m]\ny [m]\nRx [kN/m]\nRy [kN/m]\nLeft foot\n-3.000\n0.500\n1.00\n2.00"), 0);
    // Summary: envelope first.
    EXPECT_GE(text.indexOf("Envelope (max)\n0.588\nCulvert 1\nVERIFIED\nSLE stress (V1)\n0.588"), 0);
    // Only the registered image and the logo are referenced.
    EXPECT_EQ(html.count("<img "), 2);
    // The registered grab appears centred at width 520.
    EXPECT_TRUE(html.contains("<p align=\"center\"><img src=\"/tmp/shot_1.png\" width=\"520\"></p>"));
    // An empty path yields no paragraph.
    EXPECT_EQ(BvReportGenerator::imageParagraph({{"mesh", ""}}, "mesh", 520), QString());
    // A key missing from the map also yields no paragraph.
    EXPECT_EQ(BvReportGenerator::imageParagraph({{"mesh", "/m.png"}}, "out_N", 520), QString());
    EXPECT_TRUE(html.startsWith("<html><body><p align=\"center\">"));
    EXPECT_TRUE(html.endsWith("</body></html>"));
}

// The overall line follows data.satisfied and each summary row follows its check's passed flag,
// independently of the usage factor.
TEST(BvReportGenerator_buildHtml, verdictsFollowTheFlags)
{
    const LocaleGuard c(QLocale::c());
    BvReportData data = sampleReport();
    data.satisfied = false;
    data.checks[1].passed = false;
    const QString text = plainText(BvReportGenerator::buildHtml(data, {}, reportTime));
    EXPECT_GE(text.indexOf("Overall result: NOT SATISFIED"), 0);
    EXPECT_GE(text.indexOf("SLE stress (V1)\n0.588\nCulvert 1\nNOT VERIFIED"), 0);
    // A failing verdict is a bold red 12px span.
    EXPECT_EQ(BvReportGenerator::verdictText(false),
              "<span style=\"font-size:12px;font-weight:bold;color:rgb(200,0,0);\">NOT VERIFIED</span>");
}

// Regression: data strings went into the report as markup, so a customer "<img src=...>" made the
// printed document load a local file.
TEST(BvReportGenerator_buildHtml, dataIsEscapedAndLoadsNothing)
{
    // Strings carrying a tag, closing table markup, entity-like text with quotes, and a
    // 10000-character run; each must reach the plain text unchanged.
    const QString hostile[] = {"<img src=\"/etc/secret.png\">ACME", "</td></tr><b>bold",
                               "R&amp;D \"quoted\" 'x'", QString(10000, QChar('n'))};
    for (const QString& h : hostile)
    {
        BvReportData data = sampleReport();
        // The counter makes every field distinct, so a contains match cannot come from another
        // field's copy of the same string.
        int tag = 0;
        for (QString* field :
             {&data.customer, &data.site, &data.project, &data.designer, &data.soilLayers[1].name,
              &data.culverts[0].profile, &data.culverts[0].thickness, &data.culverts[0].category,
              &data.culverts[0].steelGrade, &data.culverts[0].boltSize, &data.culverts[0].boltClass,
              &data.trafficScheme, &data.renderMode, &data.checks[1].label})
            *field = h + QString::number(++tag); // each field distinct
        data.topLayers = {{h + "top", 0.1, 3e10, 0.2, 2500.0}};
        data.corrugations = {{h + "profile", ":/main/corrugation-k70", {}}};
        data.steelGrades = {{h + "grade", h + "standard", 355e6, 430e6, 550e6}};
        data.bolts = {{h + "size", h + "class", 8e8, 220.0, 439.0}};
        // Road scheme and a valid support bring in the sections that print renderMode and support
        // rows.
        data.roadScheme = true;
        data.culverts[0].hasSupports = true;
        data.culverts[0].leftSupport.valid = true;
        const QString grab = "/tmp/BvReport-1/shot_1.png";
        // A path with a quote and a tag must stay inside one src attribute, so only the whole
        // string can be requested.
        const QString hostileGrab = "/tmp/BvReport-1/shot_2.png\"><img src=\"/etc/secret.png";
        const QString html =
            BvReportGenerator::buildHtml(data, {{"geometry", grab}, {"mesh", hostileGrab}}, reportTime);

        RecordingDocument document;
        document.setHtml(html);
        const QString text = document.toPlainText();
        // These fields are all shown as plain cell text, so each must reappear verbatim after HTML
        // parsing.
        for (QString* field :
             {&data.customer, &data.site, &data.project, &data.designer, &data.soilLayers[1].name,
              &data.topLayers[0].name, &data.culverts[0].profile, &data.culverts[0].category,
              &data.culverts[0].steelGrade, &data.trafficScheme, &data.renderMode, &data.checks[1].label,
              &data.steelGrades[0].standard, &data.bolts[0].size})
            EXPECT_TRUE(text.contains(*field)) << field->left(60).toStdString();
        EXPECT_TRUE(text.contains("Corrugation " + h + "profile"));

        // Layout at a set width and painting onto an image make QTextDocument request the images
        // it would show.
        document.setTextWidth(600);
        QImage image(200, 200, QImage::Format_ARGB32);
        QPainter painter(&image);
        document.drawContents(&painter);
        painter.end();
        // Qt names the resources as URLs: the registered images under qrc:, the grabs as paths.
        const QSet<QString> allowed = {"qrc:/main/extended-logo", "qrc:/main/corrugation-k70",
                                       QUrl(grab).toString(), QUrl(hostileGrab).toString()};
        // The well-formed grab must actually be requested, so the allowed-list check below cannot
        // pass vacuously.
        EXPECT_TRUE(document.requested.contains(grab));
        // Any request outside the logo, the corrugation resource and the two grab URLs fails.
        for (const QString& name : document.requested)
            EXPECT_TRUE(allowed.contains(name)) << name.toStdString();
    }
}

// A verdict for a step before the analysis' last one names that step where the verdict is read.
// Regression: Stage 5 / Step 1 (before traffic) printed "SATISFIED" while the final step failed.
TEST(BvReportGenerator_buildHtml, verdictOfAnEarlierStepNamesTheStep)
{
    const LocaleGuard c(QLocale::c());
    BvReportData data = sampleReport();
    // Stage 4 prints as "stage 5", matching the expected sentence.
    data.stage = 4;
    data.step = 1;
    data.finalStep = false;
    const QString earlier = plainText(BvReportGenerator::buildHtml(data, {}, reportTime));
    EXPECT_GE(earlier.indexOf(QString::fromUtf8("for stage 5, step 1 \u2014 not the final step")), 0);
    data.finalStep = true;
    // With finalStep true, the step qualifier must disappear entirely.
    const QString final = plainText(BvReportGenerator::buildHtml(data, {}, reportTime));
    EXPECT_LT(final.indexOf("not the final step"), 0);
}

// Results of an analysis that stopped early carry no verdict, wherever the report gives one: the
// first page, the overall line, the summary's Result column and each check's page. Regression: a run
// cancelled in stage 3 of 6 read "Overall result: SATISFIED (envelope max UF = 0.055)".
TEST(BvReportGenerator_buildHtml, unfinishedAnalysisStatesNoVerdict)
{
    const LocaleGuard c(QLocale::c());
    // The same phrase must replace every verdict once the analysis is incomplete.
    const QString incomplete = QString::fromUtf8("NOT VERIFIED \u2014 analysis incomplete");
    struct Case
    {
        const char* name;
        bool complete;
        bool finalStep;
        QStringList present;
        QStringList absent;
    };
    const Case cases[] = {
        {"complete",
         true,
         true,
         {"Overall result: SATISFIED (envelope max UF = 0.588)",
          "Envelope (max)\n0.588\nCulvert 1\nVERIFIED", "Result: VERIFIED"},
         {"incomplete", "so far"}},
        {"cancelled in stage 3 of 6",
         false,
         true,
         {"Analysis\nincomplete, completed up to stage 3 of 6, step 4 of 10",
          "Overall result: " + incomplete +
              " (completed up to stage 3 of 6, step 4 of 10) (envelope max UF reached so far = 0.588, for "
              "information only)",
          "Envelope (max)\n0.588\nCulvert 1\n" + incomplete + "\nSLE stress (V1)\n0.588\nCulvert 1\n" +
              incomplete,
          "Result: " + incomplete},
         {"SATISFIED", "VERIFIED\n", "not the final step"}},
        // An earlier step of the unfinished history still names itself.
        {"an earlier step of it",
         false,
         false,
         {"(completed up to stage 3 of 6, step 4 of 10) (envelope max UF reached so far = 0.588, for "
          "information only) for stage 3, step 4 \u2014 not the final step"},
         {"SATISFIED"}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        BvReportData data = sampleReport();
        data.finalStep = k.finalStep;
        data.completion.complete = k.complete;
        // lastStage counts from zero like stage, so 2 prints as "stage 3 of 6", while lastStep 4
        // prints as "step 4 of 10".
        data.completion.lastStage = 2;
        data.completion.lastStep = 4;
        data.completion.stageCount = 6;
        data.completion.stepsPerStage = 10;
        // The collected record of an unfinished history is never satisfied; the text must not rely on it.
        data.satisfied = true;
        // Each case runs under SCOPED_TRACE, so a failure names its case.
        const QString text = plainText(BvReportGenerator::buildHtml(data, {}, reportTime));
        for (const QString& present : k.present)
            EXPECT_GE(text.indexOf(present), 0) << present.toStdString() << "\n" << text.toStdString();
        // "SATISFIED" also finds "NOT SATISFIED": unfinished results state neither.
        for (const QString& absent : k.absent)
            EXPECT_LT(text.indexOf(absent), 0) << absent.toStdString();
    }
}

// Every result picture states the deformation scale it was drawn with; the model pictures do not.
TEST(BvReportGenerator_buildHtml, resultPicturesStateTheirDeformationScale)
{
    // Only pictures under result keys carry the scale note.
    const LocaleGuard c(QLocale::c());
    BvReportData data = sampleReport();
    // A scale of 25.0 prints without decimals as "25".
    data.deformScale = 25.0;
    // geometry is a model picture; out_disp and uf_7 are result pictures, so the note must appear
    // exactly twice.
    const QMap<QString, QString> images{{"geometry", "/g.png"}, {"out_disp", "/d.png"}, {"uf_7", "/u.png"}};
    const QString text = plainText(BvReportGenerator::buildHtml(data, images, reportTime));
    EXPECT_EQ(text.count("Deformed shape drawn at deformation scale 25."), 2);
}
