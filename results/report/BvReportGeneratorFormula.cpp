/*
 * Writes the HTML formula text shown under each verification check. For check ids 0 to 6 it gives
 * the governing relation, the input values from the check's detail and the resulting usage factor,
 * using HTML entities for symbols and numbers formatted in the default locale. formulaBlock either
 * shows that text or a note when buckling geometry is missing, and appends the culverts for which
 * a check was not computed. It always ends with the bold maximum usage factor. Forces, stresses
 * and lengths in the detail are scaled only for display, to kN, N/mm² and mm.
 */
#include "BvReportGenerator.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace
{
const char* const ufStyle = "font-size:11px;font-weight:bold;color:rgb(0,0,0);";

// Uses the class name as translation context, so these strings are looked up with the other report
// strings.
QString tr(const char* text)
{
    return QCoreApplication::translate("BvReportGenerator", text);
}

// Formats in the default locale, fixed-point with the given decimals.
class Number
{
public:
    // The locale is the default one when the Number object is built, so grouping and decimal
    // separators follow it; 'f' always prints exactly the given number of decimals.
    QString operator()(double value, int decimals) const { return m_locale.toString(value, 'f', decimals); }
    // N to kN, and likewise N/m to kN/m and N·m/m to kN·m/m: the caller prints the unit.
    QString kN(double newtons) const { return (*this)(newtons * 0.001, 2); }
    // Pascals to N/mm² and metres to millimetres, e.g. mpa(235e6, 0) gives "235" and mm(0.0035, 2)
    // gives "3.50".
    QString mpa(double pascals, int decimals) const { return (*this)(pascals * 1e-6, decimals); }
    QString mm(double metres, int decimals) const { return (*this)(metres * 1000.0, decimals); }

private:
    QLocale m_locale;
};

QString formulas(int id, const BvVerificationDetail& d)
{
    const Number f;
    // The bolt count is printed with QString::number, so it never gets locale grouping.
    const QString n = QString::number(d.boltsPerMetre);
    switch (id)
    {
    // Each case corresponds to a check id; any other id, including the envelope, falls to default
    // and gets no formula text.
    case 0:
        return "&sigma;<sub>lim</sub> = f<sub>yk</sub> / &gamma;<sub>M0</sub> = " + f.mpa(d.fy, 0) + " / " +
               f(d.gammaM0, 2) + " = " + f.mpa(d.sigmaLim, 2) + " N/mm&sup2;<br>" +
               "UF = &sigma;<sub>Ed</sub> / &sigma;<sub>lim</sub> = " + f.mpa(d.sigma, 2) + " / " +
               f.mpa(d.sigmaLim, 2) + " N/mm&sup2;";
    case 1:
        return "N<sub>u</sub> = (f<sub>yk</sub>/&gamma;<sub>M0</sub>)&middot;A = " + f.kN(d.Nu) +
               " kN/m  (squash load)<br>" + "N<sub>cr,el</sub> = " + f.kN(d.NcrEl) +
               " kN/m  (elastic critical; R<sub>t</sub>=" + f(d.topRadius, 3) +
               " m, H<sub>cover</sub>=" + f(d.coverHeight, 2) +
               " m, E<sub>soil,d</sub>=" + f.mpa(d.soilModulus, 1) + " N/mm&sup2;)<br>" +
               "&omega; = " + f(d.omega, 3) +
               "  &#8594;  N<sub>cr</sub> = &omega;&middot;N<sub>u</sub> = " + f.kN(d.Ncr) + " kN/m<br>" +
               "UF = N<sub>Ed</sub> / N<sub>cr</sub> = " + f.kN(d.NEd) + " / " + f.kN(d.Ncr) + " kN/m";
    case 2:
        return "N<sub>b,Rd</sub> = &chi;<sub>y</sub>&middot;f<sub>yk</sub>&middot;A/&gamma;<sub>M1</sub> = " +
               f.kN(d.NbRd) + " kN/m  (&chi;<sub>y</sub>=" + f(d.chi, 3) + ", &lambda;=" + f(d.lambdaBar, 3) +
               ")<br>" + "M<sub>pl,Rd</sub> = f<sub>yk</sub>&middot;W<sub>pl</sub>/&gamma;<sub>M1</sub> = " +
               f.kN(d.MplRd) + " kN&middot;m/m<br>" + "k<sub>yy</sub> = " + f(d.kyy, 3) + "<br>" +
               "UF = N<sub>Ed</sub>/N<sub>b,Rd</sub> + "
               "k<sub>yy</sub>&middot;|M<sub>Ed</sub>|/M<sub>pl,Rd</sub> = " +
               f.kN(d.NEd) + "/" + f.kN(d.NbRd) + " + " + f(d.kyy, 3) + "&middot;" + f.kN(std::fabs(d.M)) +
               "/" + f.kN(d.MplRd) + "  (kN/m, kN&middot;m/m)";
    case 3:
        return "F<sub>t,Rd</sub> = 0.9&middot;f<sub>ub</sub>&middot;A<sub>net</sub>/&gamma;<sub>M2</sub> = " +
               f.kN(d.FtRd) + " kN  (f<sub>ub</sub>=" + f.mpa(d.fub, 0) +
               " N/mm&sup2;, A<sub>net</sub>=" + f(d.Anet * 1e6, 1) + " mm&sup2;, " +
               "&gamma;<sub>M2</sub>=" + f(d.gammaM2, 2) + ")<br>" +
               "M<sub>b,Rd</sub> = F<sub>t,Rd</sub>&middot;a&middot;(n/2) = " + f.kN(d.FtRd) +
               " kN &middot; " + f.mm(d.leverArm, 0) + " mm &middot; (" + n + "/2 per m) = " + f.kN(d.MbRd) +
               " kN&middot;m/m<br>" + "UF = |M<sub>Ed</sub>| / M<sub>b,Rd</sub> = " + f.kN(std::fabs(d.M)) +
               " / " + f.kN(d.MbRd) + " kN&middot;m/m";
    case 4:
        // The text states the relation while the printed value is d.FtEd as evaluated; e.g. |M| =
        // 3000, a = 0.05 m and n = 20 give 2·3000/(0.05·20) = 6000 N, printed as "6.00".
        return "F<sub>t,Ed</sub> = 2&middot;|M<sub>Ed</sub>|/(a&middot;n) = " + f.kN(d.FtEd) +
               " kN  (per bolt)<br>" +
               "F<sub>t,Rd</sub> = 0.9&middot;f<sub>ub</sub>&middot;A<sub>net</sub>/&gamma;<sub>M2</sub> = " +
               f.kN(d.FtRd) + " kN<br>" + "UF = F<sub>t,Ed</sub> / F<sub>t,Rd</sub> = " + f.kN(d.FtEd) +
               " / " + f.kN(d.FtRd) + " kN";
    case 5:
        // The shear factor printed is the one used (0.5 for class 10.9, 0.6 for 8.8).
        return "F<sub>v,Rd</sub> = " + f(d.alphaV, 1) +
               "&middot;f<sub>ub</sub>&middot;A<sub>net</sub>/&gamma;<sub>M2</sub> = " + f.kN(d.FvRd) +
               " kN  (per bolt, shear)<br>" +
               "F<sub>b,Rd</sub> = "
               "&alpha;&middot;k&middot;f<sub>u</sub>&middot;d&middot;t/&gamma;<sub>M2</sub> = " +
               f.kN(d.FbRd) + " kN  (&alpha;=" + f(d.alphaB, 2) + ", k=" + f(d.k1, 2) +
               ", d=" + f.mm(d.boltDiameter, 0) + " mm, t=" + f.mm(d.thickness, 2) + " mm)<br>" +
               "F<sub>v,Rd,min</sub> = min(n&middot;F<sub>v,Rd</sub>, n&middot;F<sub>b,Rd</sub>) = " +
               f.kN(d.FvRdMin) + " kN/m  (n=" + n + " per m)<br>" +
               "UF = |N<sub>Ed</sub>| / F<sub>v,Rd,min</sub> = " + f.kN(std::fabs(d.N)) + " / " +
               f.kN(d.FvRdMin) + " kN/m";
    case 6:
        return "F<sub>v,Ed</sub> = |N<sub>Ed</sub>|/n = " + f.kN(d.FvEd) +
               " kN,  F<sub>t,Ed</sub> = 2&middot;|M<sub>Ed</sub>|/(a&middot;n) = " + f.kN(d.FtEd) +
               " kN  (per bolt)<br>" +
               "UF = F<sub>v,Ed</sub>/F<sub>v,Rd</sub> + F<sub>t,Ed</sub>/(1.4&middot;F<sub>t,Rd</sub>) = " +
               f.kN(d.FvEd) + "/" + f.kN(d.FvRd) + " + " + f.kN(d.FtEd) + "/(1.4&middot;" + f.kN(d.FtRd) +
               ")";
    // An empty string makes formulaBlock print the UF line alone.
    default:
        return QString();
    }
}

} // namespace

QString BvReportGenerator::formulaBlock(const BvReportCheck& check)
{
    const int id = check.checkId;
    // Checks 1 and 2 depend on the buckling geometry; when that geometry was not resolved, or the
    // check was not computed everywhere, a note takes the place of the formulas.
    const bool buckling = id == 1 || id == 2;
    QString block;
    if (buckling && (!check.detail.bucklingValid || !check.computed))
        block =
            "<i>" + tr("Capacity unavailable: the product buckling geometry could not be resolved.") + "</i>";
    else
        block = formulas(id, check.detail);
    // Check id 7 never gets the list; for other ids, the list shows the products whose nodes
    // lacked the check's computed bit.
    if (id != 7 && !check.computed && !check.uncomputedProducts.empty())
    {
        QStringList culverts;
        for (int product : check.uncomputedProducts)
            culverts << tr("Culvert %1").arg(product + 1);
        block += "<br><i>" + tr("Not computed for: %1.").arg(culverts.join(QStringLiteral(", "))) + "</i>";
    }
    // Three decimals in the default locale; with an empty block the result is this line alone,
    // without a leading line break.
    const QString uf =
        styledSpan(QString::fromLatin1(ufStyle), "UF = " + QLocale().toString(check.maxUsageFactor, 'f', 3));
    return block.isEmpty() ? uf : block + "<br>" + uf;
}
