/*
 * Checks the analysis settings and the load points in a fixed order and returns the first problem
 * as a one-line message, or an empty string when there is none. Each tolerance is tested for
 * finiteness before its sign. The three counts come next, then every distributed-load point and
 * every line-load point.
 */
#include "BvAnalysisInputCheck.h"

#include "BvDocumentData.h"

#include <cmath>

namespace
{
QString notFinite(const QString& what)
{
    return QString("%1 is not a finite number.").arg(what);
}

QString point(const char* table, std::size_t i, const char* field)
{
    return QString("%1 %2, %3").arg(table).arg(i + 1).arg(field);
}

// Empty when value lies in 1..largest; for example, maxIter 0 against 1000 gives "The number of
// iterations is 0; it must lie between 1 and 1000."
QString checkCount(const char* name, int value, int largest)
{
    if (value < 1 || value > largest)
        return QString("%1 is %2; it must lie between 1 and %3.").arg(name).arg(value).arg(largest);
    return QString();
}
} // namespace

QString BvAnalysisInputCheck::refusal(const BvDocumentData& document)
{
    const BvAnalysisSettings& settings = document.analysisSettings();
    if (!std::isfinite(settings.tolR))
        return notFinite("The residual tolerance tolR");
    if (!std::isfinite(settings.tolU))
        return notFinite("The displacement tolerance tolU");
    // The negated comparison rejects zero and negative values alike.
    if (!(settings.tolR > 0.0))
        return "The residual tolerance tolR must be greater than 0.";
    if (!(settings.tolU > 0.0))
        return "The displacement tolerance tolU must be greater than 0.";
    // All three messages are built first, and only the first non-empty one is returned.
    for (const QString& count :
         {checkCount("The number of iterations", settings.maxIter, maxIterations),
          checkCount("The number of steps per stage", settings.numSteps, maxStepsPerStage),
          checkCount("The number of initial sub-steps", settings.numInitialSubSteps, maxInitialSubSteps)})
    {
        if (!count.isEmpty())
            return count;
    }

    // Traffic schemes reach the analysis only through these points.
    const std::vector<BvDistributedProfilePoint>& profile = document.distributedLoad().points;
    for (std::size_t i = 0; i < profile.size(); ++i)
    {
        if (!std::isfinite(profile[i].x) || !std::isfinite(profile[i].sigma))
            return notFinite(point("Distributed load point", i, std::isfinite(profile[i].x) ? "sigma" : "x"));
    }
    const std::vector<BvLineLoadPoint>& points = document.lineLoad().points;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const BvLineLoadPoint& p = points[i];
        // Names the first non-finite field in the order x, P, width; it is used only when the test
        // below finds one.
        const char* field = !std::isfinite(p.x) ? "x" : !std::isfinite(p.P) ? "P" : "width";
        if (!std::isfinite(p.x) || !std::isfinite(p.P) || !std::isfinite(p.width))
            return notFinite(point("Line load point", i, field));
    }
    return QString();
}
