#pragma once

#include <QString>

class BvMesh;

// The line that says where an analysis that did not complete stopped, as its progress dialog shows
// it and the message terminal logs it: "Cancelled at stage 3, step 4", "Failed at stage 2, step 1:
// <reason>". The stage and step are those the solver was working on (counted from 1), read from the
// model after the solve has returned.
class BvAnalysisStopText
{
public:
    BvAnalysisStopText() = delete;

    static QString cancelled(const BvMesh& mesh);
    // reason is the solver's failure text; an empty one is left out.
    static QString failed(const BvMesh& mesh, const QString& reason);

private:
    static QString position(const BvMesh& mesh);
};
