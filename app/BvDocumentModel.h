#pragma once

#include "BvMesh.h"
#include "BvModelData.h"

#include <boost/shared_ptr.hpp>

class BvModelMesh;

// The analysis side of an open document: its model settings, the analysis model holding the step
// records of the last run (never null), and the coloured result mesh (null without a view factory).
struct BvDocumentModel
{
    BvModelData modelData;
    boost::shared_ptr<BvMesh> mesh = BvMesh::create();
    boost::shared_ptr<BvModelMesh> modelMesh;
};
