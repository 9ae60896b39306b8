#pragma once

#include "BvCulvertVerification.h"
#include "BvMesh.h"

#include <boost/shared_ptr.hpp>
#include <vector>

// A small analysis model with one step record of known values, for the result-display tests.
//
//   3 --6-- 2      nodes 9, 10, 11: a steel beam lying on the top edge 3-6-2 (9 over 3, 10 over 2,
//   | B   / |      11 over 6), tied to it by two interfaces (one flagged steel-soil 0x20, one plain)
//   7   8   5      A: soil triangle 0-1-2 (flag 2), B: top-layer triangle 0-2-3 (flag 0x80)
//   | /  A  |      C: concrete triangle 9-10-12 (nodes 12..14 above) born at stage 1, after the
//   0 --4-- 1      record's stage 0. The active model spans [0, 2] x [0, 1].
class BvDocumentData;

namespace BvResultTestModel
{
const int nodeCount = 15;

boost::shared_ptr<BvMesh> make();

// Usage factors for kind 6: the given factor for every check at each beam node (9, 10, 11), all
// computed except where mask says otherwise.
std::vector<BvCulvertVerification::UsageFactors> beamUsage(double at9, double at10, double at11);

// Asks for a K200 C ring of the embedded catalogue as product 0 (mesh sizes 0.4 m at the steel, 2 m
// in the soil); the application manager's build cache builds it on later events.
void requestCatalogueRing(BvDocumentData& data);
} // namespace BvResultTestModel
