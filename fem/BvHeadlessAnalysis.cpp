/*
 * Builds a fresh model from the domain, document and skyline, then solves it; a failed solve still
 * returns the model, with its error text.
 */
#include "BvHeadlessAnalysis.h"

#include "BvMesh.h"

BvHeadlessAnalysis::Outcome BvHeadlessAnalysis::run(const BvMesherDomain& domain,
                                                    const BvDocumentData& document,
                                                    const BvPolylinePoints& skyline,
                                                    BvProgressMonitorInterface* monitor)
{
    Outcome outcome;
    outcome.model = BvMesh::create();
    outcome.model->build(domain, document, skyline);
    outcome.solved = outcome.model->solve(document, monitor, &outcome.error);
    return outcome;
}
