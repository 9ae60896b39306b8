// Writes the sample documents (tests/data/documents/<name>.bcx): one small culvert model per
// product family, each a document a new user can open, analyse and read.
//
// Every document is edited through BvDocumentData's setters, as the program's panes do, and written
// by the serializer's file path, as the program's Save does, so the files are what a user's save
// produces. The residual tolerance (1 N/m) lies far below the weight of the lightest ring (K70 C
// "C-1", about 216 N/m with its load factor): a tolerance above a stage's whole load ends that
// stage at its first residual check, without a solve, with the load unbalanced. The displacement
// tolerance (0.1 mm) ends the steps where frictional contact keeps the residual from falling
// further. The suite runs this program and compares its output with the checked-in files byte for
// byte.
//
// Usage: vantrel_sample_generator <output folder>
#include "BvDocumentData.h"
#include "BvDocumentSerializer.h"
#include "BvProductData.h"
#include "BvProductType.h"
#include "BvProfileType.h"
#include "BvThicknessType.h"
#include "BvTrafficLoadScheme.h"

#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// Mesh sizes of one sample [m]: structure (fine) and soil.
struct MeshSizes
{
    double fine;
    double soil;
};

struct Sample
{
    const char* name;
    std::vector<BvProductType::Value> products;
    MeshSizes mesh;
    std::function<void(BvDocumentData&)> loads;
    // Soil cover over each product [m]; 1 m where not given.
    std::vector<double> covers = {};
};

int profileOf(BvProductType::Value type)
{
    switch (type)
    {
    case BvProductType::C_70:
        return BvProfileType::K70;
    case BvProductType::C_100:
    case BvProductType::E_100:
    case BvProductType::R_100:
        return BvProfileType::K100;
    default:
        return BvProfileType::K200;
    }
}

// The fill every sample shares: a stiff laying plane and two layers of compacted granular fill.
void setSoil(BvDocumentData& document)
{
    document.setNumLayers(2);
    const BvSoilMaterial rows[] = {{"Laying plane", 8e7, 0.3, 2000.0, 5000.0, 38.0, 0.0},
                                   {"Side fill", 4e7, 0.3, 1900.0, 1000.0, 35.0, 0.0},
                                   {"Cover fill", 3e7, 0.3, 1800.0, 1000.0, 32.0, 0.0}};
    for (std::size_t i = 0; i < 3; ++i)
        document.setSoilMaterial(i, rows[i]);
}

void setTopLayer(BvDocumentData& document, const char* name, double height, double E, double rho)
{
    document.setTopLayerCount(1);
    BvTopLayer layer;
    layer.name = name;
    layer.height = height;
    layer.E = E;
    layer.rho = rho;
    document.setTopLayer(0, layer);
}

void asphalt(BvDocumentData& document)
{
    setTopLayer(document, "Asphalt", 0.15, 5e9, 2400.0);
}

void ballast(BvDocumentData& document)
{
    setTopLayer(document, "Ballast", 0.3, 2e8, 1800.0);
}

void railway(BvDocumentData& document, int scheme, double x0)
{
    BvRailwaySWParams params;
    params.x0 = x0;
    document.setRailwaySWParams(params);
    document.setTrafficScheme(scheme);
}

void road(BvDocumentData& document, int scheme, double x0)
{
    BvRoadLoadParams params;
    params.x0 = x0;
    document.setRoadLoadParams(params);
    document.setTrafficScheme(scheme);
}

BvDocumentData& build(BvDocumentData& document, const Sample& sample)
{
    document.setProductDataCount(sample.products.size());
    for (std::size_t i = 0; i < sample.products.size(); ++i)
    {
        BvProductData row = document.products()[i];
        row.category = sample.products[i];
        row.profile = profileOf(sample.products[i]);
        row.applyProfileDefaults();
        row.thickness = BvThicknessType::forProfile(row.profile).front();
        row.product_index = 0;
        row.soil_height = i < sample.covers.size() ? sample.covers[i] : 1.0;
        document.setProductData(row);
    }
    setSoil(document);
    document.setMeshSizeFine(sample.mesh.fine);
    document.setMeshSizeSoil(sample.mesh.soil);
    // Four steps per stage: with the wheels pressing only where they stand, two steps left the
    // Newton iteration of the open arch cycling in the load stage.
    document.setNumSteps(4);
    document.setNumInitialSubSteps(1);
    document.setToleranceR(1.0);
    document.setToleranceU(1e-4);
    document.setProject(sample.name);
    sample.loads(document);
    return document;
}

const std::vector<Sample>& samples()
{
    using T = BvProductType::Value;
    // Each sample's mesh sizes (fine/soil, m) are coarse ones that analyse in seconds, measured with
    // BvMeshConvergence_bench against a fine-mesh reference of 0.03/0.2 m: the envelope usage factors of
    // eleven lie within 1.1 % of it, the K200 HPE's 1.5 % above, the K200 HPA's 1.8 % below and the K70
    // pipe's 2.1 % below (its mesh was first fitted against 0.015/0.1 m). Where a sub-step must end in
    // equilibrium, a construction stage of the HPA, the K200 E and the C + E battery found none on a
    // 0.6-0.8 m soil mesh with 0.15 m beams (each layer's top steps by up to a soil element's height; see the
    // README): those three use 0.4 m soil. The fine size stays under the plate interval (0.16, 0.2 and
    // 0.235 m for K70, K100 and K200) of the battery's smallest profile.
    static const std::vector<Sample> list = {
        {"K70-C-pipe-generic-strip-and-line-load",
         {T::C_70},
         {0.05, 0.2},
         [](BvDocumentData& d)
         {
             d.setTrafficScheme(BvTrafficLoadScheme::Generic);
             d.setDistributedProfilePoints({{1.5, 20e3}, {2.5, 20e3}});
             d.setLineLoadPoints({{2.2, 50e3, 1.0}});
         }},
        // The ring's cover makes up for the pipe-arch's greater height (1.764 against 2.553612 m):
        // both soil tops meet at one height, so the two soil blocks share every node of their
        // common side.
        {"K100-C-and-K100-R-battery-SW0",
         {T::C_100, T::R_100},
         {0.15, 0.8},
         [](BvDocumentData& d) { railway(d, BvTrafficLoadScheme::RailwaySW0, 1.0); },
         {1.789612, 1.0}},
        // The ring's cover makes up for the oval's greater height (2 x 1.773901 against 2 x 1.57 m):
        // both surfaces meet at one height, so the pavement runs on over the joint.
        {"K200-C-and-K200-E-battery-asphalt-LM2",
         {T::C_200, T::E_200},
         {0.15, 0.4},
         [](BvDocumentData& d)
         {
             asphalt(d);
             road(d, BvTrafficLoadScheme::LM2, 2.8);
         },
         {1.407802, 1.0}},
        // Road wheels stand on a pavement, as in every road sample: on bare fill the LM1 tandem
        // yields the fill beneath its 0.4 m contact, the usage factor then follows the mesh under
        // the wheels, and meshes finer than 0.15/0.8 m took over ten minutes to analyse.
        {"K100-E-asphalt-LM1",
         {T::E_100},
         {0.1, 0.5},
         [](BvDocumentData& d)
         {
             asphalt(d);
             road(d, BvTrafficLoadScheme::LM1, 2.0);
         }},
        {"K200-E-fill-only", {T::E_200}, {0.2, 0.4}, [](BvDocumentData&) {}},
        {"K100-R-asphalt-SW2",
         {T::R_100},
         {0.15, 0.8},
         [](BvDocumentData& d)
         {
             asphalt(d);
             railway(d, BvTrafficLoadScheme::RailwaySW2, 0.5);
         }},
        {"K200-R-ballast-LM71",
         {T::R_200},
         {0.2, 0.8},
         [](BvDocumentData& d)
         {
             ballast(d);
             railway(d, BvTrafficLoadScheme::RailwayLM71, 1.0);
         }},
        // On bare fill the LM2 wheel pressure (some 650 kPa factored over 0.35 m) exceeds the fill's
        // bearing capacity.
        {"K200-RA-asphalt-LM2",
         {T::RA_200},
         {0.2, 0.5},
         [](BvDocumentData& d)
         {
             asphalt(d);
             road(d, BvTrafficLoadScheme::LM2, 3.0);
         }},
        {"K200-TC-asphalt-LM1",
         {T::TC_200},
         {0.2, 0.8},
         [](BvDocumentData& d)
         {
             asphalt(d);
             road(d, BvTrafficLoadScheme::LM1, 2.5);
         }},
        {"K200-TR-SW0",
         {T::TR_200},
         {0.2, 0.8},
         [](BvDocumentData& d) { railway(d, BvTrafficLoadScheme::RailwaySW0, 2.0); }},
        {"K200-HPA-on-footings-asphalt-LM1",
         {T::HPA_200},
         {0.1, 0.4},
         [](BvDocumentData& d)
         {
             asphalt(d);
             road(d, BvTrafficLoadScheme::LM1, 3.5);
         }},
        {"K200-LPA-on-footings-SW2",
         {T::LPA_200},
         {0.2, 0.8},
         [](BvDocumentData& d) { railway(d, BvTrafficLoadScheme::RailwaySW2, 1.0); }},
        {"K200-HPE-on-footings-asphalt-LM2",
         {T::HPE_200},
         {0.2, 0.8},
         [](BvDocumentData& d)
         {
             asphalt(d);
             road(d, BvTrafficLoadScheme::LM2, 2.5);
         }},
        {"K200-A-open-arch-generic-line-load",
         {T::A_200},
         {0.2, 0.5},
         [](BvDocumentData& d)
         {
             d.setTrafficScheme(BvTrafficLoadScheme::Generic);
             d.setLineLoadPoints({{2.9, 80e3, 2.0}});
         }},
    };
    return list;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vantrel_sample_generator <output folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    try
    {
        for (const Sample& sample : samples())
        {
            BvDocumentData document;
            const std::string note = BvDocumentSerializer::writeFile(folder + "/" + sample.name + ".bcx",
                                                                     build(document, sample).contents());
            if (!note.empty())
                std::cerr << sample.name << ": " << note << "\n";
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "vantrel_sample_generator: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
