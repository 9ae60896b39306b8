#include "BvAnalysisStopText.h"

#include "BvMesh.h"

#include <QCoreApplication>

namespace
{
QString tr(const char* text)
{
    return QCoreApplication::translate("BvAnalysisStopText", text);
}
} // namespace

QString BvAnalysisStopText::cancelled(const BvMesh& mesh)
{
    return tr("Cancelled %1").arg(position(mesh));
}

QString BvAnalysisStopText::failed(const BvMesh& mesh, const QString& reason)
{
    const QString line = tr("Failed %1").arg(position(mesh));
    return reason.isEmpty() ? line : line + QStringLiteral(": ") + reason;
}

// The solver clears the step at the start of the run and of every stage, so step 0 means that no
// step of the current stage had begun; before the first stage no step record exists either.
QString BvAnalysisStopText::position(const BvMesh& mesh)
{
    if (mesh.currentStep > 0)
        return tr("at stage %1, step %2").arg(mesh.currentStage + 1).arg(mesh.currentStep);
    if (!mesh.history.empty())
        return tr("at the start of stage %1").arg(mesh.currentStage + 1);
    return tr("before the first step");
}
