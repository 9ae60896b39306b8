#pragma once

#include "BvHistoryRecord.h"
#include "BvMeshResultsElement.h"
#include "BvMeshResultsInterface.h"

#include <string>
#include <vector>

// The stored results of an analysis: a compact picture of the analysed model (nodes, beams,
// triangles, contact interfaces) and its step history, as the document file keeps them. A plain
// value record; it lives for one save or one open. The node count is the size of nodeX; a
// consistent snapshot has nodeY and nodeStage of that size and step records of that many nodes.
struct BvMeshResultsSnapshot
{
    // Indexed by node id.
    std::vector<double> nodeX;
    std::vector<double> nodeY;
    std::vector<int> nodeStage;
    // In ascending element id.
    std::vector<BvMeshResultsElement> elements;
    // In ascending constraint id.
    std::vector<BvMeshResultsInterface> interfaces;
    // In the order of the analysis.
    std::vector<BvHistoryRecord> history;
    // False when the history is what a cancelled or failed run finished before it stopped.
    bool complete = true;
    // The number of stages of that run; 0 when not known (complete results do not store it).
    int stageCount = 0;
    // Why stored results were present in a file but not read (they exceed what this application
    // accepts); empty otherwise. The snapshot is then empty.
    std::string notLoadedReason;

    // Back to a default-constructed snapshot.
    void clear() { *this = BvMeshResultsSnapshot(); }
};
