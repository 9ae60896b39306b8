#pragma once

#include "BvProfileFunctions.h"

#include <boost/shared_ptr.hpp>
#include <string>

class BvDocumentData;
class BvMesh;
class BvProgressMonitorInterface;
struct BvMesherDomain;

// The analysis without a window, for tests and benchmarks: a new model built from a meshed
// domain, a document and the ground-surface skyline, then solved with the document's settings.
class BvHeadlessAnalysis
{
public:
    struct Outcome
    {
        // The built model; its history holds every converged step, also after a failure.
        boost::shared_ptr<BvMesh> model;
        bool solved = false;
        // Why the solve failed; empty on success.
        std::string error;
    };

    // monitor is lent and may be null. Exceptions of the build (a document or domain refused) and
    // of the solve pass through.
    static Outcome run(const BvMesherDomain& domain, const BvDocumentData& document,
                       const BvPolylinePoints& skyline, BvProgressMonitorInterface* monitor = nullptr);
};
