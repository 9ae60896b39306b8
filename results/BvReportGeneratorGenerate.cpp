/*
 * Checks, before a verification report is made, that the active document's mesh has an analysis
 * history and that report data can be collected, showing a warning box on the given parent and
 * returning false when either is missing.
 */
#include "BvApplicationManager.h"
#include "BvDocument.h"
#include "BvMesh.h"
#include "BvReportGenerator.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace
{
QString tr(const char* text)
{
    return QCoreApplication::translate("BvReportGenerator", text);
}

void warn(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, tr("Verification Report"), text);
}
} // namespace

bool BvReportGenerator::generate(QWidget* parent)
{
    BvApplicationManager& manager = BvApplicationManager::instance();
    const boost::shared_ptr<BvDocument>& document = manager.activeDocument();
    // A missing active document counts the same as a mesh without results.
    const boost::shared_ptr<BvMesh> mesh = document ? document->model().mesh : boost::shared_ptr<BvMesh>();
    if (!mesh || mesh->history.empty())
    {
        warn(parent, tr("There are no analysis results to report. Run the analysis first."));
        return false;
    }
    BvReportData data = collectReportData(-1);
    if (!data.valid)
    {
        warn(parent, tr("No culvert verification results are available to report."));
        return false;
    }
    return false;
}
