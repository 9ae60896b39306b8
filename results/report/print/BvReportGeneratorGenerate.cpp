#include "BvApplicationManager.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvProfileType.h"
#include "BvReportGenerator.h"
#include "BvReportImageGrabDialog.h"
#include "BvReportOptionsDialog.h"
#include "BvReportShot.h"
#include "OvFileDialogFunctions.h"
#include "OvFileDialogManager.h"
#include "OvUrlOpener.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <iostream>
#include <memory>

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

// The wait cursor while the report is built; undone on every way out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Folder / base name "-" time stamp ".pdf": the saved document's folder and name, else "NoName" in
// the last report folder, else in the documents folder.
QString suggestedFile(const BvDocument& document, const QSettings& settings)
{
    QString folder;
    QString base = "NoName";
    if (!document.isNew() && !document.filePath().empty())
    {
        const QFileInfo file(QString::fromStdString(document.filePath()));
        folder = file.absolutePath();
        base = file.completeBaseName();
    }
    if (folder.isEmpty())
        folder =
            settings.value("LastDir", QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                .toString();
    return QDir(folder).filePath(base + "-" + QDateTime::currentDateTime().toString("yyyy-MM-dd_HH-mm-ss") +
                                 ".pdf");
}

// The report states a verdict for the step selected on the Results page; when that is not the
// analysis' last step, the user confirms it is the one wanted.
bool confirmEarlierStep(QWidget* parent, const BvReportData& data, const BvHistoryRecord& last)
{
    QMessageBox box(QMessageBox::Question, tr("Verification Report"),
                    tr("The step selected on the Results page, stage %1, step %2, is not the final step of "
                       "the analysis (stage %3, step %4).\n\nThe report's verdict will be for the selected "
                       "step. Print the report for it?")
                        .arg(data.stage + 1)
                        .arg(data.step)
                        .arg(last.stage + 1)
                        .arg(last.step),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Results of an analysis that stopped before its last stage give a report without a verdict; the
// user confirms that such a report is wanted.
bool confirmIncompleteAnalysis(QWidget* parent, const BvReportData& data)
{
    QMessageBox box(QMessageBox::Question, tr("Verification Report"),
                    tr("The analysis did not complete every stage: %1.\n\nThe report will state no "
                       "verdict: it reads \"NOT VERIFIED \u2014 analysis incomplete\" and gives the usage "
                       "factors reached so far for information only. Print the report?")
                        .arg(data.completion.completedUpTo()),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
} // namespace

bool BvReportGenerator::generate(QWidget* parent)
{
    BvApplicationManager& manager = BvApplicationManager::instance();
    const boost::shared_ptr<BvDocument> document = manager.activeDocument();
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
    // An unfinished analysis has no final step to compare with: its own question covers every step.
    if (!data.completion.complete)
    {
        if (!confirmIncompleteAnalysis(parent, data))
            return false;
    }
    else if (!data.finalStep && !confirmEarlierStep(parent, data, mesh->history.back()))
        return false;

    QSettings settings;
    settings.beginGroup("VerificationReport");
    QString fileName = OvFileDialogManager::dialogFunctions().getSaveFileName(
        parent, tr("Verification Report"), suggestedFile(*document, settings), tr("PDF document (*.pdf)"),
        nullptr, QFileDialog::Options());
    if (fileName.isEmpty())
        return false;
    if (!fileName.endsWith(".pdf", Qt::CaseInsensitive))
        fileName += ".pdf";
    settings.setValue("LastDir", QFileInfo(fileName).absolutePath());
    settings.sync();

    BvReportOptionsDialog options(parent);
    if (options.exec() != QDialog::Accepted)
        return false;
    const BvDocumentData& input = manager.documentData();
    data.customer = QString::fromStdString(input.customer());
    data.site = QString::fromStdString(input.site());
    data.project = QString::fromStdString(input.project());
    data.designer = QString::fromStdString(input.designer());

    // Owner-only, never an existing folder; removed with everything in it on every way out.
    QTemporaryDir folder(QDir(QDir::tempPath()).filePath("BvReport-XXXXXX"));
    QMap<QString, QString> images;
    if (folder.isValid())
    {
        BvReportImageGrabDialog grab(reportShots(data), folder.path(), options.imageWidth(),
                                     options.imageHeight(), options.fontScale(), parent);
        grab.capture();
        images = grab.images();
    }
    else
        std::cerr
            << "BvReportGenerator: could not create a temporary folder for the report's images; the report "
               "is printed without them"
            << std::endl;
    manager.setModelDataToUi();

    WaitCursor waitCursor;
    initResources();
    QTextDocument text;
    // The HTML names them ":/main/..."; Qt's image loader looks such names up as "qrc:/main/...".
    const auto addImage = [&text](const QString& path, const QImage& image)
    {
        text.addResource(QTextDocument::ImageResource, QUrl(path), image);
        text.addResource(QTextDocument::ImageResource, QUrl("qrc" + path), image);
    };
    addImage(":/main/extended-logo", QImage(":/main/extended-logo"));
    // The corrugation pictures are drawn from the profiles themselves.
    addImage(":/main/corrugation-k70", corrugationImage(BvProfileType::K70));
    addImage(":/main/corrugation-k100", corrugationImage(BvProfileType::K100));
    addImage(":/main/corrugation-k200", corrugationImage(BvProfileType::K200));
    text.setHtml(buildHtml(data, images));

    QPrinter printer(QPrinter::ScreenResolution);
    configurePrinter(printer);
    printer.setDocName(documentTitle(data));
    const bool written = writePdfReplacing(fileName,
                                           [&](const QString& temporary)
                                           {
                                               printer.setOutputFileName(temporary);
                                               return printDocument(text, printer, data);
                                           });
    if (!written)
    {
        QApplication::restoreOverrideCursor();
        warn(parent,
             tr("Could not write \"%1\".\nIf the file is open in a PDF viewer, close it and try again.")
                 .arg(QDir::toNativeSeparators(fileName)));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    }
    if (!OvUrlOpener::open(QUrl::fromLocalFile(fileName)))
    {
        QApplication::restoreOverrideCursor();
        // Otherwise the report would be written without a word of where it went.
        QMessageBox box(QMessageBox::Information, tr("Verification Report"),
                        tr("The report was saved to:\n\n%1\n\nNo PDF viewer could be started to show it.")
                            .arg(QDir::toNativeSeparators(fileName)),
                        QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    return true;
}
