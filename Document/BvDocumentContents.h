#pragma once

#include "BvAnalysisSettings.h"
#include "BvGenericDistributedLoad.h"
#include "BvGenericLineLoad.h"
#include "BvProductData.h"
#include "BvRailwaySWParams.h"
#include "BvRoadLoadParams.h"
#include "BvSoilMaterial.h"
#include "BvTopLayer.h"

#include <string>
#include <vector>

// The input model of a document as plain values: what the document file stores and what
// BvDocumentData::setContents applies. A new record has the document's scalar defaults and empty
// product, soil and top-layer lists.
struct BvDocumentContents
{
    std::vector<BvProductData> products;
    std::vector<BvSoilMaterial> soilMaterials; // row 0 is the laying plane
    std::vector<BvTopLayer> topLayers;
    double meshSizeFine = 0.06; // [m]
    double meshSizeSoil = 0.4;  // [m]
    bool selfWeight = true;
    double gammaSelfWeight = 1.35; // load factor of the self weight
    double gammaGeneric = 1.5;     // load factor of the distributed and line loads
    double gammaM0 = 1.05;         // verification partial factors
    double gammaM1 = 1.1;
    double gammaM2 = 1.25;
    double gammaMsoil = 1.3;
    int trafficScheme = 0; // BvTrafficLoadScheme
    BvRailwaySWParams railwaySWParams;
    BvRoadLoadParams roadLoadParams;
    BvGenericDistributedLoad distributedLoad;
    BvGenericLineLoad lineLoad;
    BvAnalysisSettings analysisSettings;
    std::string customer; // report metadata
    std::string site;
    std::string project;
    std::string designer;
};
