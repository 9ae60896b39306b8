#include "../verification/BvVerificationCases.h"
#include "BvDocumentData.h"
#include "BvReportGenerator.h"
#include "LocaleGuard.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace
{
using namespace BvVerificationCases;

const QString ufSpan = "<br><span style=\"font-size:11px;font-weight:bold;color:rgb(0,0,0);\">UF = %1</span>";

// Case A's hand-worked point (N = -250 kN/m, M = 6 kN·m/m, σ = |M|/W_el + |N|/A, ULS) as the
// worst point of check id, with the check's hand-worked usage factor.
BvReportCheck caseACheck(int id)
{
    BvDocumentData document;
    document.setContents(caseA());
    BvReportCheck check;
    check.checkId = id;
    const double sigma = 6e3 / 4.677e-5 + 250e3 / 0.00354;
    EXPECT_TRUE(BvCulvertVerification::evaluatePoint(0, caseAPoint.N, caseAPoint.M, sigma, document,
                                                     caseATopRadius, check.detail));
    check.maxUsageFactor = id == 0 ? caseAPoint.slsV1 : caseAPoint.uls[static_cast<size_t>(id)];
    return check;
}
} // namespace

// The figures below were worked by hand from case A's inputs (K200 3.0 mm: A 0.00354 m²/m,
// W_el 4.677e-5, W_pl 6.232e-5 m³/m; S355MC; M20 10.9, 10 per metre, a 80 mm; R_t 3.0 m, H 1.5 m,
// E_soil 20 MPa / 1.3) and rounded to the printed decimals; the verification tests pin the same
// values unrounded. Sheet forces and seam resistances are per metre of culvert (kN/m, kN·m/m),
// bolt forces per bolt (kN).
TEST(BvReportGenerator_formulaBlock, caseAInTheCLocale)
{
    const LocaleGuard c(QLocale::c());
    const struct
    {
        int id;
        QString block;
        const char* uf;
    } cases[] = {
        {0,
         "&sigma;<sub>lim</sub> = f<sub>yk</sub> / &gamma;<sub>M0</sub> = 355 / 1.05 = 338.10 N/mm&sup2;<br>"
         "UF = &sigma;<sub>Ed</sub> / &sigma;<sub>lim</sub> = 198.91 / 338.10 N/mm&sup2;",
         "0.588"},
        {1,
         "N<sub>u</sub> = (f<sub>yk</sub>/&gamma;<sub>M0</sub>)&middot;A = 1196.86 kN/m  (squash load)<br>"
         "N<sub>cr,el</sub> = 760.19 kN/m  (elastic critical; R<sub>t</sub>=3.000 m, H<sub>cover</sub>=1.50 "
         "m, "
         "E<sub>soil,d</sub>=15.4 N/mm&sup2;)<br>"
         "&omega; = 0.606  &#8594;  N<sub>cr</sub> = &omega;&middot;N<sub>u</sub> = 725.77 kN/m<br>"
         "UF = N<sub>Ed</sub> / N<sub>cr</sub> = 250.00 / 725.77 kN/m",
         "0.344"},
        {2,
         "N<sub>b,Rd</sub> = &chi;<sub>y</sub>&middot;f<sub>yk</sub>&middot;A/&gamma;<sub>M1</sub> = 451.14 "
         "kN/m  "
         "(&chi;<sub>y</sub>=0.395, &lambda;=1.286)<br>"
         "M<sub>pl,Rd</sub> = f<sub>yk</sub>&middot;W<sub>pl</sub>/&gamma;<sub>M1</sub> = 20.11 "
         "kN&middot;m/m<br>"
         "k<sub>yy</sub> = 1.293<br>"
         "UF = N<sub>Ed</sub>/N<sub>b,Rd</sub> + k<sub>yy</sub>&middot;|M<sub>Ed</sub>|/M<sub>pl,Rd</sub> = "
         "250.00/451.14 + 1.293&middot;6.00/20.11  (kN/m, kN&middot;m/m)",
         "0.940"},
        {3,
         "F<sub>t,Rd</sub> = 0.9&middot;f<sub>ub</sub>&middot;A<sub>net</sub>/&gamma;<sub>M2</sub> = 176.40 "
         "kN  "
         "(f<sub>ub</sub>=1000 N/mm&sup2;, A<sub>net</sub>=245.0 mm&sup2;, &gamma;<sub>M2</sub>=1.25)<br>"
         "M<sub>b,Rd</sub> = F<sub>t,Rd</sub>&middot;a&middot;(n/2) = 176.40 kN &middot; 80 mm &middot; "
         "(10/2 per m) = "
         "70.56 kN&middot;m/m<br>"
         "UF = |M<sub>Ed</sub>| / M<sub>b,Rd</sub> = 6.00 / 70.56 kN&middot;m/m",
         "0.085"},
        {4,
         "F<sub>t,Ed</sub> = 2&middot;|M<sub>Ed</sub>|/(a&middot;n) = 15.00 kN  (per bolt)<br>"
         "F<sub>t,Rd</sub> = 0.9&middot;f<sub>ub</sub>&middot;A<sub>net</sub>/&gamma;<sub>M2</sub> = 176.40 "
         "kN<br>"
         "UF = F<sub>t,Ed</sub> / F<sub>t,Rd</sub> = 15.00 / 176.40 kN",
         "0.085"},
        // Regression: the shear factor printed is the 0.5 used for class 10.9, not a fixed 0.6.
        {5,
         "F<sub>v,Rd</sub> = 0.5&middot;f<sub>ub</sub>&middot;A<sub>net</sub>/&gamma;<sub>M2</sub> = 98.00 "
         "kN  "
         "(per bolt, shear)<br>"
         "F<sub>b,Rd</sub> = &alpha;&middot;k&middot;f<sub>u</sub>&middot;d&middot;t/&gamma;<sub>M2</sub> = "
         "41.28 kN  "
         "(&alpha;=1.00, k=2.50, d=20 mm, t=3.00 mm)<br>"
         "F<sub>v,Rd,min</sub> = min(n&middot;F<sub>v,Rd</sub>, n&middot;F<sub>b,Rd</sub>) = 412.80 kN/m  "
         "(n=10 per m)<br>"
         "UF = |N<sub>Ed</sub>| / F<sub>v,Rd,min</sub> = 250.00 / 412.80 kN/m",
         "0.606"},
        {6,
         "F<sub>v,Ed</sub> = |N<sub>Ed</sub>|/n = 25.00 kN,  F<sub>t,Ed</sub> = "
         "2&middot;|M<sub>Ed</sub>|/(a&middot;n) = "
         "15.00 kN  (per bolt)<br>"
         "UF = F<sub>v,Ed</sub>/F<sub>v,Rd</sub> + F<sub>t,Ed</sub>/(1.4&middot;F<sub>t,Rd</sub>) = "
         "25.00/98.00 + 15.00/(1.4&middot;176.40)",
         "0.316"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BvReportGenerator::formulaBlock(caseACheck(c.id)).toStdString(),
                  (c.block + ufSpan.arg(c.uf)).toStdString())
            << c.id;
    // The envelope's block is its closing line alone.
    BvReportCheck envelope;
    envelope.checkId = 7;
    envelope.maxUsageFactor = caseAPoint.uls[7];
    EXPECT_EQ(BvReportGenerator::formulaBlock(envelope), ufSpan.arg("0.940").mid(4));
}

TEST(BvReportGenerator_formulaBlock, followsTheDefaultLocale)
{
    const LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    const QString v1 = BvReportGenerator::formulaBlock(caseACheck(0));
    EXPECT_TRUE(v1.contains("= 355 / 1,05 = 338,10 N/mm&sup2;")) << v1.toStdString();
    EXPECT_TRUE(v1.endsWith(">UF = 0,588</span>")) << v1.toStdString();
    EXPECT_TRUE(BvReportGenerator::formulaBlock(caseACheck(5)).startsWith("F<sub>v,Rd</sub> = 0,5&middot;"));
}

TEST(BvReportGenerator_formulaBlock, bucklingWithoutGeometry)
{
    const LocaleGuard c(QLocale::c());
    for (int id : {1, 2})
    {
        BvReportCheck check = caseACheck(id);
        check.detail.bucklingValid = false;
        check.maxUsageFactor = 0.0;
        EXPECT_EQ(BvReportGenerator::formulaBlock(check),
                  "<i>Capacity unavailable: the product buckling geometry could not be resolved.</i>" +
                      ufSpan.arg("0.000"))
            << id;
    }
}
