/*
 * Turns a collected BvReportData and a map of rendered picture paths into one HTML document. The
 * sections are the header, culvert tables, geometry and mesh pictures, soil and asphalt layers,
 * corrugation sections, materials, loads, model-output pictures and support reactions, followed by
 * a verification part with an overall result, a summary table and a page per check. buildHtml
 * fixes the section order, and every writer streams into the same QTextStream. The table helpers
 * write their closing tags in their destructors, so their scopes decide where one table ends and
 * the next output begins. Document and user texts pass through esc before insertion, while
 * translated strings and fixed markup are inserted as they are. A picture whose key is absent from
 * the map is left out without a placeholder.
 */
#include "BvReportGenerator.h"

#include "BvProductTitle.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>
#include <algorithm>

namespace
{
// Inline CSS styles applied through span; pass and fail colours are what tell verdicts apart on
// the page.
const QString titleStyle = QStringLiteral("font-size:18px;font-weight:bold;color:rgb(0,0,0);");
const QString sectionStyle = QStringLiteral("font-size:14px;font-weight:bold;color:rgb(0,0,0);");
const QString labelStyle = QStringLiteral("font-size:11px;font-weight:bold;color:rgb(0,0,0);");
const QString bodyStyle = QStringLiteral("font-size:11px;font-weight:normal;color:rgb(0,0,0);");
const QString noteStyle = QStringLiteral("font-size:10px;font-weight:normal;color:rgb(110,110,110);");
const QString passStyle = QStringLiteral("font-size:12px;font-weight:bold;color:rgb(0,140,40);");
const QString failStyle = QStringLiteral("font-size:12px;font-weight:bold;color:rgb(200,0,0);");
// Opens a centred paragraph that starts a new printed page; each user writes its own closing </p>.
const QString pageBreak = QStringLiteral("<p style=\"page-break-before:always;\" align=\"center\">");

QString tr(const char* text)
{
    return QCoreApplication::translate("BvReportGenerator", text);
}

// Data from the document or the user, safe as HTML text.
QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

// Fixed-point in the current default locale, e.g. fixed(2.5, 2) gives "2.50" with a point as
// separator.
QString fixed(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}

QString significant4(double value)
{
    // Four significant digits; values too large or too small for that switch to exponent form,
    // which suits moduli and cohesion that span orders of magnitude.
    return QLocale().toString(value, 'g', 4);
}

QString span(const QString& style, const QString& text)
{
    return BvReportGenerator::styledSpan(style, text);
}

// One column of a data table: its header (markup) and alignment.
struct Column
{
    // Header markup placed in a shaded cell; align goes verbatim into the cell's align attribute
    // ("left", "right" or "center").
    QString header;
    const char* align;
};

// A data table: shaded header cells, then body rows whose cells are already markup text.
class DataTable
{
public:
    // Writes the table start and the shaded header row at once; the destructor closes the table,
    // so each table must go out of scope before the next output. Copies are deleted so the closing
    // tags are written exactly once.
    DataTable(QTextStream& out, const std::vector<Column>& columns) : m_out(out), m_columns(columns)
    {
        m_out << "<table cellspacing=\"0\" cellpadding=\"0\" style=\"border-collapse:collapse;\"><tbody><tr>";
        for (const Column& c : m_columns)
            m_out << BvReportGenerator::tableCell(span(labelStyle, c.header), c.align, true);
        m_out << "</tr>";
    }
    ~DataTable() { m_out << "</tbody></table>"; }
    DataTable(const DataTable&) = delete;
    DataTable& operator=(const DataTable&) = delete;

    // Cells are inserted as markup, so callers escape data; cells beyond the column count are
    // dropped.
    void row(const QStringList& cells)
    {
        m_out << "<tr>";
        for (int i = 0; i < cells.size() && i < static_cast<int>(m_columns.size()); ++i)
            m_out << BvReportGenerator::tableCell(span(bodyStyle, cells[i]),
                                                  m_columns[static_cast<size_t>(i)].align, false);
        m_out << "</tr>";
    }

private:
    QTextStream& m_out;
    std::vector<Column> m_columns;
};

// A key-value table, closed when it goes out of scope.
class KeyValueTable
{
public:
    // Writes no rows itself; rows come from writeKeyValueRow on the same stream while the object
    // lives.
    explicit KeyValueTable(QTextStream& out) : m_out(out)
    {
        m_out << "<table border=\"0\" cellspacing=\"0\" cellpadding=\"3\"><tbody>";
    }
    ~KeyValueTable() { m_out << "</tbody></table>"; }
    KeyValueTable(const KeyValueTable&) = delete;
    KeyValueTable& operator=(const KeyValueTable&) = delete;

private:
    QTextStream& m_out;
};

void writeLabelParagraph(QTextStream& out, const QString& text)
{
    out << "<p>" << span(labelStyle, text) << "</p>";
}

void writeHeader(QTextStream& out, const BvReportData& data, const QDateTime& when)
{
    // Title, product title, logo and a rule, then the project key-value rows, which end when table
    // leaves scope at the end of the function.
    out << "<p align=\"center\">" << span(titleStyle, tr("Calculation Report")) << "<br>"
        << span(noteStyle, esc(BvProductTitle::fullTitle())) << "<br><br>"
        << "<img src=\":/main/extended-logo\" width=\"240\">"
        << "</p><hr />";
    KeyValueTable table(out);
    // The report date uses the locale's short date-time format.
    BvReportGenerator::writeKeyValueRow(out, tr("Date"), esc(QLocale().toString(when, QLocale::ShortFormat)));
    BvReportGenerator::writeKeyValueRow(out, tr("Customer"), esc(data.customer));
    BvReportGenerator::writeKeyValueRow(out, tr("Site"), esc(data.site));
    BvReportGenerator::writeKeyValueRow(out, tr("Project"), esc(data.project));
    BvReportGenerator::writeKeyValueRow(out, tr("Designer"), esc(data.designer));
    BvReportGenerator::writeKeyValueRow(out, tr("Load regime"),
                                        data.sls ? tr("SLS (characteristic / serviceability)")
                                                 : tr("ULS (ultimate)"));
    // The stage is shown from 1 and the step as stored, e.g. stage 0 and step 12 print as "stage 1
    // / step 12".
    BvReportGenerator::writeKeyValueRow(
        out, tr("Analysis step"),
        tr("stage %1 / step %2 (&lambda;=%3)").arg(data.stage + 1).arg(data.step).arg(fixed(data.lambda, 3)));
    // The first page already says that the step belongs to an analysis that stopped early.
    if (!data.completion.complete)
        BvReportGenerator::writeKeyValueRow(
            out, tr("Analysis"),
            span(failStyle, esc(tr("incomplete, %1").arg(data.completion.completedUpTo()))));
    // All four partial factors are printed with two decimals in one row.
    BvReportGenerator::writeKeyValueRow(out, QStringLiteral("&gamma; M0 / M1 / M2 / Msoil"),
                                        QStringLiteral("%1 / %2 / %3 / %4")
                                            .arg(fixed(data.gammaM0, 2), fixed(data.gammaM1, 2),
                                                 fixed(data.gammaM2, 2), fixed(data.gammaMsoil, 2)));
}

// Eleven columns at the table style do not fit the A4 text width: the layout would break words
// inside ("Culve|rt"). The culverts are listed in two tables, the product and then its geometry
// and cover, each starting with the culvert's name so their rows read together.
void writeCulverts(QTextStream& out, const BvReportData& data)
{
    BvReportGenerator::writeSubheading(out, tr("Culverts in the model"));
    {
        // The first table sits in its own block so it is closed before the spacer paragraph; its
        // bolt cell joins count, size and class, as in "20×<size> cl.<class>".
        DataTable table(out, {{tr("Culvert"), "left"},
                              {tr("Profile"), "left"},
                              {tr("Thickness"), "left"},
                              {tr("Category"), "left"},
                              {tr("Steel"), "left"},
                              {tr("Bolts"), "left"}});
        for (const BvReportCulvert& c : data.culverts)
            table.row({tr("Culvert %1").arg(c.productIndex + 1), esc(c.profile), esc(c.thickness),
                       esc(c.category), esc(c.steelGrade),
                       QStringLiteral("%1&times;%2 cl.%3")
                           .arg(c.boltsPerMetre)
                           .arg(esc(c.boltSize), esc(c.boltClass))});
    }
    out << "<p></p>";
    DataTable table(out, {{tr("Culvert"), "left"},
                          {QStringLiteral("R<sub>t</sub> [m]"), "right"},
                          {QStringLiteral("D [m]"), "right"},
                          {tr("Cover H [m]"), "right"},
                          {tr("Asphalt h [m]"), "right"},
                          {tr("H + h [m]"), "right"}});
    for (const BvReportCulvert& c : data.culverts)
        table.row({tr("Culvert %1").arg(c.productIndex + 1),
                   c.geometryKnown ? fixed(c.topRadius, 3) : QStringLiteral("-"),
                   c.geometryKnown ? fixed(c.span, 3) : QStringLiteral("-"), fixed(c.soilHeight, 2),
                   fixed(c.asphaltHeight, 2), fixed(c.coverHeight, 2)});
}

void writeLayers(QTextStream& out, const BvReportData& data)
{
    BvReportGenerator::writeSubheading(out, tr("Geotechnical characteristics of the soil layers"));
    {
        DataTable table(out, {{tr("Layer"), "left"},
                              {tr("Name"), "left"},
                              {QStringLiteral("E [N/m&sup2;]"), "right"},
                              {QStringLiteral("&nu; [-]"), "right"},
                              {QStringLiteral("&rho; [kg/m&sup3;]"), "right"},
                              {QStringLiteral("c [N/m&sup2;]"), "right"},
                              {QStringLiteral("&phi; [&deg;]"), "right"},
                              {QStringLiteral("&psi; [&deg;]"), "right"}});
        for (size_t i = 0; i < data.soilLayers.size(); ++i)
        {
            const BvReportSoilLayer& s = data.soilLayers[i];
            // The laying-plane layer prints "Laying"; the others show their position, so the
            // second soil material is numbered 1, while asphalt layers below are numbered from 1.
            table.row({s.layingPlane ? tr("Laying") : QString::number(i), esc(s.name), significant4(s.E),
                       fixed(s.nu, 2), fixed(s.rho, 1), significant4(s.c), fixed(s.phi, 1), fixed(s.psi, 1)});
        }
    }
    // The asphalt section, heading included, appears only when top layers exist.
    if (data.topLayers.empty())
        return;
    BvReportGenerator::writeSubheading(out, tr("Characteristics of the asphalt layers (elastic)"));
    DataTable table(out, {{tr("Layer"), "left"},
                          {tr("Name"), "left"},
                          {QStringLiteral("h [m]"), "right"},
                          {QStringLiteral("E [N/m&sup2;]"), "right"},
                          {QStringLiteral("&nu; [-]"), "right"},
                          {QStringLiteral("&rho; [kg/m&sup3;]"), "right"}});
    for (size_t i = 0; i < data.topLayers.size(); ++i)
    {
        const BvReportTopLayer& t = data.topLayers[i];
        table.row({QString::number(i + 1), esc(t.name), fixed(t.h, 3), significant4(t.E), fixed(t.nu, 2),
                   fixed(t.rho, 1)});
    }
}

void writeCorrugations(QTextStream& out, const BvReportData& data)
{
    if (data.corrugations.empty())
        return;
    BvReportGenerator::writeSubheading(out, tr("Characteristics of the steel corrugation"));
    // Each profile gets a label, its picture when one is set, and a table of its thicknesses; each
    // table closes at the end of its loop pass.
    for (const BvReportCorrugation& c : data.corrugations)
    {
        writeLabelParagraph(out, tr("Corrugation %1").arg(esc(c.profile)));
        if (!c.image.isEmpty())
            out << QStringLiteral("<p align=\"center\"><img src=\"%1\" width=\"360\"></p>").arg(esc(c.image));
        DataTable table(out, {{tr("Thickness [mm]"), "right"},
                              {QStringLiteral("I [mm<sup>4</sup>/mm]"), "right"},
                              {QStringLiteral("W<sub>el</sub> [mm<sup>3</sup>/mm]"), "right"},
                              {QStringLiteral("W<sub>pl</sub> [mm<sup>3</sup>/mm]"), "right"},
                              {QStringLiteral("A [mm<sup>2</sup>/mm]"), "right"},
                              {QStringLiteral("W<sub>pl</sub> / W<sub>el</sub>"), "right"}});
        for (const BvReportThicknessRow& r : c.rows)
            table.row({fixed(r.thickness, 1), fixed(r.I, 1), fixed(r.Wel, 2), fixed(r.Wpl, 2), fixed(r.A, 2),
                       fixed(r.ratio, 5)});
    }
}

void writeMaterials(QTextStream& out, const BvReportData& data)
{
    // The whole materials section, heading included, is omitted when there are no grades and no
    // bolts.
    if (data.steelGrades.empty() && data.bolts.empty())
        return;
    BvReportGenerator::writeSubheading(out, tr("Materials (plates and bolts)"));
    if (!data.steelGrades.empty())
    {
        DataTable table(out, {{tr("Steel grade"), "left"},
                              {tr("Standard"), "left"},
                              {QStringLiteral("ReH [N/mm&sup2;]"), "right"},
                              {QStringLiteral("Rm [N/mm&sup2;]"), "right"}});
        for (const BvReportSteelGrade& g : data.steelGrades)
            table.row({esc(g.name), esc(g.standard), fixed(g.fy * 1e-6, 0),
                       QStringLiteral("%1 - %2").arg(fixed(g.rmMin * 1e-6, 0), fixed(g.rmMax * 1e-6, 0))});
    }
    if (data.bolts.empty())
        return;
    out << "<p></p>";
    DataTable table(out, {{tr("Bolt"), "left"},
                          {tr("Class"), "left"},
                          {QStringLiteral("f<sub>ub</sub> [N/mm&sup2;]"), "right"},
                          {tr("Min torque [Nm]"), "right"},
                          {tr("Max torque [Nm]"), "right"}});
    // A torque of zero or less prints as "-", so a pair with no torque range shows dashes instead
    // of zeros.
    for (const BvReportBolt& b : data.bolts)
        table.row({esc(b.size), esc(b.boltClass), fixed(b.fub * 1e-6, 0),
                   b.torqueMin > 0.0 ? fixed(b.torqueMin, 0) : QStringLiteral("-"),
                   b.torqueMax > 0.0 ? fixed(b.torqueMax, 0) : QStringLiteral("-")});
}

void writeLoads(QTextStream& out, const BvReportData& data)
{
    BvReportGenerator::writeSubheading(out, tr("External loads"));
    {
        // The key-value block is scoped so it is closed before the load tables that follow; road
        // rows and railway rows exclude each other.
        KeyValueTable table(out);
        BvReportGenerator::writeKeyValueRow(
            out, tr("Self-weight"),
            data.selfWeight ? tr("included (&gamma; = %1)").arg(fixed(data.gammaSelfWeight, 2))
                            : tr("not included"));
        BvReportGenerator::writeKeyValueRow(out, tr("Traffic scheme"), esc(data.trafficScheme));
        BvReportGenerator::writeKeyValueRow(out, QStringLiteral("&gamma; ") + tr("generic loads"),
                                            fixed(data.gammaGeneric, 2));
        if (data.roadScheme)
        {
            BvReportGenerator::writeKeyValueRow(out, tr("Loaded lanes"), QString::number(data.roadLanes));
            BvReportGenerator::writeKeyValueRow(
                out, tr("Adjustment factors"),
                QStringLiteral("&alpha;Q1=%1  &alpha;Q2=%2  &alpha;Q3=%3  &alpha;q1=%4")
                    .arg(fixed(data.roadAlphaQ1, 2), fixed(data.roadAlphaQ2, 2), fixed(data.roadAlphaQ3, 2),
                         fixed(data.roadAlphaq, 2)));
            BvReportGenerator::writeKeyValueRow(out, tr("First axle x0 [m]"), fixed(data.roadX0, 3));
            BvReportGenerator::writeKeyValueRow(out, tr("Render mode"), esc(data.renderMode));
        }
        else if (data.railwayScheme)
        {
            BvReportGenerator::writeKeyValueRow(out, QStringLiteral("&alpha;"), fixed(data.railwayAlpha, 2));
            BvReportGenerator::writeKeyValueRow(out, QStringLiteral("&Phi;"), fixed(data.railwayPhi, 2));
            BvReportGenerator::writeKeyValueRow(out, tr("Anchor x0 [m]"), fixed(data.railwayX0, 3));
            BvReportGenerator::writeKeyValueRow(out, tr("Slipper length [m]"),
                                                fixed(data.railwaySlipperLength, 3));
        }
    }
    if (!data.distributedLoad.empty())
    {
        writeLabelParagraph(out, tr("Distributed load"));
        DataTable table(
            out, {{QStringLiteral("x [m]"), "right"}, {QStringLiteral("&sigma; [N/m&sup2;]"), "right"}});
        for (const BvReportLoadPoint& p : data.distributedLoad)
            table.row({fixed(p.x, 3), fixed(p.value, 1)});
    }
    if (!data.lineLoads.empty())
    {
        writeLabelParagraph(out, tr("Line loads (wheels)"));
        DataTable table(out, {{QStringLiteral("x [m]"), "right"},
                              {QStringLiteral("P [N/m]"), "right"},
                              {tr("width [m]"), "right"}});
        for (const BvReportLoadPoint& p : data.lineLoads)
            table.row({fixed(p.x, 3), fixed(p.value, 1), fixed(p.width, 3)});
    }
    if (!data.trafficDetail.isEmpty())
    {
        writeLabelParagraph(out, tr("Calculation detail (LM1 / LM2)"));
        // A pre block keeps the line breaks and spacing of the derivation text, which is escaped
        // because it comes from the document.
        out << "<pre style=\"font-size:9px;color:rgb(0,0,0);\">" << esc(data.trafficDetail) << "</pre>";
    }
}

void writeSupports(QTextStream& out, const BvReportData& data)
{
    // The section, heading included, is skipped when no culvert has a support.
    const bool any = std::any_of(data.culverts.begin(), data.culverts.end(),
                                 [](const BvReportCulvert& c) { return c.hasSupports; });
    if (!any)
        return;
    BvReportGenerator::writeSubheading(out, tr("Support reactions at the fixed points (open sections)"));
    out << "<p>"
        << span(noteStyle,
                tr("Reactions at the two pinned feet of each open-section culvert, in the global frame "
                   "(R<sub>x</sub> horizontal, R<sub>y</sub> vertical, +Y up), at stage %1 / step %2. A "
                   "positive "
                   "R<sub>y</sub> is the upward force the foundation applies to the structure.")
                    .arg(data.stage + 1)
                    .arg(data.step))
        << "</p>";
    for (const BvReportCulvert& c : data.culverts)
    {
        if (!c.hasSupports)
            continue;
        writeLabelParagraph(out, tr("Culvert %1 - %2").arg(c.productIndex + 1).arg(esc(c.category)));
        DataTable table(out, {{tr("Support"), "left"},
                              {QStringLiteral("x [m]"), "right"},
                              {QStringLiteral("y [m]"), "right"},
                              {QStringLiteral("R<sub>x</sub> [kN/m]"), "right"},
                              {QStringLiteral("R<sub>y</sub> [kN/m]"), "right"}});
        // writeSupportRow skips an invalid support, so a culvert with one flagged foot gets one
        // row.
        BvReportGenerator::writeSupportRow(out, tr("Left foot"), c.leftSupport);
        BvReportGenerator::writeSupportRow(out, tr("Right foot"), c.rightSupport);
    }
}

QString checkDescription(int checkId)
{
    // Texts for check ids 0 to 6; any other id gets an empty string and no description paragraph.
    // The texts contain HTML entities, so they are not escaped.
    switch (checkId)
    {
    case 0:
        return tr("Serviceability (SLS): peak extreme-fibre stress against the steel design yield strength.");
    case 1:
        return tr(
            "Ultimate (ULS): compressive thrust against the reduced critical buckling load (SDM &ndash; "
            "Swedish Design Method, L. Pettersson &amp; H. Sundquist, Report 112, 5th Ed. 2014: Appendix "
            "5).");
    case 2:
        return tr(
            "Ultimate (ULS): combined axial + bending plastic-hinge interaction (EN 1993-1-1 eq. 6.61 ; SDM "
            "&ndash; Swedish Design Method, Report 112, 5th Ed. 2014: Item 5.3 + Appendix 5).");
    case 3:
        return tr("Bolted seam: longitudinal bending against the joint bending resistance (EN 1993-1-8 ; SDM "
                  "&ndash; Swedish Design Method, Report 112, 5th Ed. 2014: Item 5.3.3).");
    case 4:
        return tr("Bolted seam: per-bolt tension demand against the bolt tensile resistance (EN 1993-1-8).");
    case 5:
        return tr("Bolted seam: membrane force against the lesser of bolt shear and plate bearing resistance "
                  "(EN 1993-1-8).");
    case 6:
        return tr(
            "Bolted seam: combined shear-tension interaction on the most-loaded bolt (EN 1993-1-8 ; SDM "
            "&ndash; Swedish Design Method, Report 112, 5th Ed. 2014: Item 5.3.3).");
    default:
        return QString();
    }
}

// A result picture with the deformation scale it was drawn with below it; nothing without the picture.
QString resultImageParagraph(const QMap<QString, QString>& images, const QString& key,
                             const BvReportData& data)
{
    // Pictures are 520 px wide; the scale note uses four significant digits and appears only when
    // the picture does.
    const QString picture = BvReportGenerator::imageParagraph(images, key, 520);
    if (picture.isEmpty())
        return picture;
    return picture + QStringLiteral("<p align=\"center\">") +
           span(
               noteStyle,
               esc(tr("Deformed shape drawn at deformation scale %1.").arg(significant4(data.deformScale)))) +
           QStringLiteral("</p>");
}

// Results of an analysis that stopped before its last stage carry no verdict: their usage factors are
// what the model reached so far, not what the finished load case would give.
QString checkVerdict(const BvReportData& data, const BvReportCheck& check)
{
    // For a complete analysis this is the check's own verdict; otherwise every check shows the
    // same incomplete message instead of a pass or fail.
    if (data.completion.complete)
        return BvReportGenerator::verdictText(check.passed);
    return span(failStyle, esc(tr("NOT VERIFIED \u2014 analysis incomplete")));
}

// A complete analysis shows satisfied or not with the envelope maximum. An incomplete one shows
// how far it got and marks the maximum as for information only. Either way, a non-final step adds
// a note naming its stage and step.
void writeOverallResult(QTextStream& out, const BvReportData& data)
{
    out << "<p align=\"center\">" << span(sectionStyle, tr("Overall result: "));
    if (data.completion.complete)
        out << (data.satisfied ? span(passStyle, tr("SATISFIED")) : span(failStyle, tr("NOT SATISFIED")))
            << span(bodyStyle, tr("  (envelope max UF = %1)").arg(fixed(data.maxUsageFactor, 3)));
    else
        out << span(failStyle, esc(tr("NOT VERIFIED \u2014 analysis incomplete (%1)")
                                       .arg(data.completion.completedUpTo())))
            << span(bodyStyle, tr("  (envelope max UF reached so far = %1, for information only)")
                                   .arg(fixed(data.maxUsageFactor, 3)));
    // A verdict for an earlier step must say so where it is read.
    if (!data.finalStep)
        out << span(
            failStyle,
            esc(tr(" for stage %1, step %2 \u2014 not the final step").arg(data.stage + 1).arg(data.step)));
    out << "</p>";
}

void writeVerification(QTextStream& out, const BvReportData& data, const QMap<QString, QString>& images)
{
    // Starts a new page; uf_7 is the envelope picture shown under the overall result.
    out << pageBreak << span(titleStyle, tr("Structural Verification Report")) << "</p>";
    writeOverallResult(out, data);
    out << resultImageParagraph(images, QStringLiteral("uf_%1").arg(7), data);
    out << "<p align=\"center\">"
        // A plain sentence whose "<" and ">" must not read as markup.
        << span(noteStyle,
                esc(tr("Envelope of the active checks. Green < 0.8, orange 0.8-1.0, red > 1.0 (limit).")))
        << "</p>";
    BvReportGenerator::writeSubheading(out, tr("Checks summary"));
    {
        DataTable table(out, {{tr("Check"), "left"},
                              {tr("Max UF"), "right"},
                              {tr("Worst culvert"), "left"},
                              {tr("Result"), "center"}});
        // One summary row per check, the envelope first; the worst culvert is "-" when the check
        // found no valid node.
        for (const BvReportCheck& c : data.checks)
            table.row({esc(c.label), fixed(c.maxUsageFactor, 3),
                       c.hasWorstPoint ? tr("Culvert %1").arg(c.worstProduct + 1) : QStringLiteral("-"),
                       checkVerdict(data, c)});
    }
    for (const BvReportCheck& c : data.checks)
    {
        // The envelope already has its picture and summary row, so it gets no page of its own.
        if (c.checkId == 7)
            continue;
        out << pageBreak << span(sectionStyle, esc(c.label)) << "</p>";
        const QString description = checkDescription(c.checkId);
        if (!description.isEmpty())
            out << "<p align=\"center\">" << span(noteStyle, description) << "</p>";
        out << resultImageParagraph(images, QStringLiteral("uf_%1").arg(c.checkId), data);
        out << "<p>" << span(labelStyle, tr("Worst point: "))
            << span(bodyStyle, BvReportGenerator::worstPointText(data, c)) << "</p>";
        // The formula block already ends with the UF line, so only the verdict follows it.
        out << "<p>" << span(bodyStyle, BvReportGenerator::formulaBlock(c)) << "</p>";
        out << "<p>" << span(labelStyle, tr("Result: ")) << checkVerdict(data, c) << "</p><hr />";
    }
}

} // namespace

QString BvReportGenerator::styledSpan(const QString& style, const QString& text)
{
    // Style and text are inserted verbatim, so callers escape data before passing it.
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
}

QString BvReportGenerator::tableCell(const QString& content, const QString& align, bool shaded)
{
    // Only header cells get the background; every cell has the same 1 px border and padding.
    const QString background =
        shaded ? QStringLiteral("background-color:%1;").arg(QStringLiteral("#eceff1")) : QString();
    return QStringLiteral(
               "<td align=\"%1\" style=\"border-style:solid;border-width:1px;border-color:%2;padding:4px "
               "9px;%3\">%4</td>")
        .arg(align, QStringLiteral("#9aa0a6"), background, content);
}

QString BvReportGenerator::imageParagraph(const QMap<QString, QString>& images, const QString& key, int width)
{
    // A missing key or an empty path returns an empty string, so callers can stream the result
    // without checking; the path is escaped as an attribute value.
    const QString path = images.value(key);
    if (path.isEmpty())
        return QString();
    return QStringLiteral("<p align=\"center\"><img src=\"%1\" width=\"%2\"></p>").arg(esc(path)).arg(width);
}

QString BvReportGenerator::verdictText(bool passed)
{
    // Same wording for every check; checkVerdict replaces it when the analysis is incomplete.
    return passed ? styledSpan(passStyle, tr("VERIFIED")) : styledSpan(failStyle, tr("NOT VERIFIED"));
}

QString BvReportGenerator::worstPointText(const BvReportData& data, const BvReportCheck& check)
{
    // Without a valid node the text says there is no demand, and no culvert or coordinates are
    // printed.
    if (!check.hasWorstPoint)
        return tr("no demand on the culvert sheet");
    QString text = tr("Culvert %1").arg(check.worstProduct + 1);
    const auto culvert =
        std::find_if(data.culverts.begin(), data.culverts.end(),
                     [&](const BvReportCulvert& c) { return c.productIndex == check.worstProduct; });
    // Profile and thickness are added only when the worst product is among the collected culverts;
    // coordinates use three decimals, e.g. "point (1.250; 3.400) m".
    if (culvert != data.culverts.end())
        text += QStringLiteral(" (%1 %2)").arg(esc(culvert->profile), esc(culvert->thickness));
    return text + tr(" &ndash; point (%1; %2) m").arg(fixed(check.worstX, 3), fixed(check.worstY, 3));
}

void BvReportGenerator::writeSubheading(QTextStream& out, const QString& text)
{
    out << "<h4>" << styledSpan(sectionStyle, text) << "</h4>";
}

void BvReportGenerator::writeKeyValueRow(QTextStream& out, const QString& key, const QString& value)
{
    out << "<tr><td>" << styledSpan(labelStyle, key) << "</td><td>" << styledSpan(bodyStyle, value)
        << "</td></tr>";
}

void BvReportGenerator::writeSupportRow(QTextStream& out, const QString& label,
                                        const BvReportSupport& support)
{
    // An unset foot writes nothing, which keeps a culvert with one support from showing an empty
    // row.
    if (!support.valid)
        return;
    out << "<tr>" << tableCell(styledSpan(bodyStyle, esc(label)), QStringLiteral("left"), false)
        << tableCell(styledSpan(bodyStyle, fixed(support.x, 3)), QStringLiteral("right"), false)
        << tableCell(styledSpan(bodyStyle, fixed(support.y, 3)), QStringLiteral("right"), false)
        << tableCell(styledSpan(bodyStyle, fixed(support.rx / 1000.0, 2)), QStringLiteral("right"), false)
        << tableCell(styledSpan(bodyStyle, fixed(support.ry / 1000.0, 2)), QStringLiteral("right"), false)
        << "</tr>";
}

QString BvReportGenerator::buildHtml(const BvReportData& data, const QMap<QString, QString>& images,
                                     const QDateTime& when)
{
    QString html;
    // The stream writes into html; the flush below makes sure all buffered text has reached the
    // string before it is returned.
    QTextStream out(&html);
    out << "<html><body>";
    writeHeader(out, data, when);
    writeCulverts(out, data);
    writeSubheading(out, tr("Model geometry"));
    out << imageParagraph(images, QStringLiteral("geometry"), 520);
    writeLayers(out, data);
    writeSubheading(out, tr("Mesh"));
    out << imageParagraph(images, QStringLiteral("mesh"), 520);
    writeCorrugations(out, data);
    writeMaterials(out, data);
    writeLoads(out, data);
    writeSubheading(out, tr("Model output"));
    // The four model-output pictures, each with its deformation-scale note; any missing key is
    // skipped.
    for (const char* key : {"out_disp", "out_N", "out_M", "out_stress"})
        out << resultImageParagraph(images, QString::fromLatin1(key), data);
    writeSupports(out, data);
    writeVerification(out, data, images);
    out << "</body></html>";
    out.flush();
    return html;
}
