#pragma once

#include "BvAnalysisCompletion.h"
#include "BvReportBolt.h"
#include "BvReportCheck.h"
#include "BvReportCorrugation.h"
#include "BvReportCulvert.h"
#include "BvReportLoadPoint.h"
#include "BvReportSoilLayer.h"
#include "BvReportSteelGrade.h"
#include "BvReportTopLayer.h"

#include <QString>
#include <vector>

// Everything the verification report shows, gathered once from the document, its analysis model
// and the build cache: the step and regime, the verified culverts, the checks (envelope first)
// and the model inputs. SI units unless a field says otherwise.
struct BvReportData
{
    bool valid = false; // set last; false after every early exit
    bool sls = false;
    int stage = 0;
    int step = 0;
    int stepIndex = -1;
    bool finalStep = true;    // the step is the last one of the history
    double deformScale = 1.0; // the result pictures' deformation scale
    // A history that stops before the last stage states no verdict (satisfied is then false).
    BvAnalysisCompletion completion;
    double lambda = 0.0;
    double gammaM0 = 0.0;
    double gammaM1 = 0.0;
    double gammaM2 = 0.0;
    double gammaMsoil = 0.0;
    bool satisfied = true;
    double maxUsageFactor = 0.0;
    std::vector<BvReportCulvert> culverts;
    std::vector<BvReportCheck> checks;
    QString customer;
    QString site;
    QString project;
    QString designer;
    std::vector<BvReportSoilLayer> soilLayers;
    std::vector<BvReportTopLayer> topLayers;
    std::vector<BvReportCorrugation> corrugations;
    std::vector<BvReportSteelGrade> steelGrades;
    std::vector<BvReportBolt> bolts;
    bool selfWeight = false;
    double gammaSelfWeight = 0.0;
    double gammaGeneric = 0.0;
    QString trafficScheme;
    bool roadScheme = false;
    bool railwayScheme = false;
    int roadLanes = 0;
    double roadAlphaQ1 = 0.0;
    double roadAlphaQ2 = 0.0;
    double roadAlphaQ3 = 0.0;
    double roadAlphaq = 0.0;
    double roadX0 = 0.0;
    double railwayAlpha = 0.0;
    double railwayPhi = 0.0;
    double railwayX0 = 0.0;
    double railwaySlipperLength = 0.0;
    QString renderMode;
    std::vector<BvReportLoadPoint> distributedLoad;
    std::vector<BvReportLoadPoint> lineLoads;
    QString trafficDetail;
};
