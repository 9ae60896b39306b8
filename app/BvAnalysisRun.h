#pragma once

#include <boost/shared_ptr.hpp>

class BvDocumentData;
class BvMesh;
class BvProductBuildCache;
class QWidget;

// One analysis of a document, as the Run button starts it: the settings check, the model build on
// the GUI thread, the staged solve on a pool thread behind the worker dialog (progress, log,
// Cancel) and the finish report. Every failure ends in a box titled "Run analysis"; nothing of the
// build or the solve escapes. The run-analysis command calls it once it has found the active
// document, its analysis model and the build cache.
class BvAnalysisRun
{
public:
    struct Outcome
    {
        // The solve completed every stage (false after a cancel, a failure or a refusal).
        bool result = false;
        // The model's step history changed (new steps, or old results dropped by a failed build):
        // the caller refreshes the panes and marks the document modified.
        bool historyChanged = false;
    };

    BvAnalysisRun() = delete;

    // GUI thread; returns once the user has closed the dialog or the box. parent is lent and may be
    // null; mesh is the document's analysis model and must not be null.
    static Outcome run(QWidget* parent, BvDocumentData& document, const boost::shared_ptr<BvMesh>& mesh,
                       const BvProductBuildCache& cache);
};
