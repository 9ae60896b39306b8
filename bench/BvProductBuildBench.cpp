// Builds every buildable product type from its first catalogue row at the default mesh sizes
// (0.06 m fine, 0.4 m soil) and at half of them, and prints per build: the whole build, the domain
// step on its own (face, check, meshing, conversion, interfaces, flags), the face validity check and
// the face mesher's run on the soil face (check included), and the share of the build that is not
// netgen's meshing. The stages are timed in separate calls on the same inputs, so on a busy machine
// the share carries their noise. The figures are those of the fastest of several runs.

#include "BvFaceMesher.h"
#include "BvGeometryUtils.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "BvProductBuilderPrivate.h"
#include "BvProductBuilderPrivateA.h"
#include "BvProductDomainBuilder.h"
#include "BvProductType.h"
#include "HxOccShape.h"
#include "HxShapeEdge.h"

#include <BRepCheck_Analyzer.hxx>
#include <QCoreApplication>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace
{
const int repeats = 3;
typedef std::chrono::steady_clock Clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

struct Figures
{
    double build = 1e300, domain = 1e300, check = 1e300, mesh = 1e300;
    size_t triangles = 0;
};

// The soil face the domain meshes, made from the builder's outlines as the domain builder makes it.
TopoDS_Face soilFace(BvProductType::Value type, const BvProductBuilderPrivate& p)
{
    boost::shared_ptr<HxOccShape> face;
    if (type == BvProductType::A_200)
        face = BvGeometryUtils::makeOccFace(
            BvGeometryUtils::joinEdges({static_cast<const BvProductBuilderPrivateA&>(p).soilBoundary}, true));
    else
        face = BvGeometryUtils::makeOccFace({BvGeometryUtils::joinEdges(p.soilContourEdges, true),
                                             BvGeometryUtils::joinEdges({p.centreline}, true)});
    return face ? TopoDS::Face(face->GetShape()) : TopoDS_Face();
}

bool run(BvProductType::Value type, double fine, double soil, Figures& f)
{
    for (int k = 0; k < repeats; ++k)
    {
        Figures run;
        const boost::shared_ptr<BvProductBuilder> builder =
            BvProductBuilderFactory::instance().createBuilder(type);
        BvProductData row;
        row.category = type;
        row.product_index = 0;
        builder->setMeshSizes(fine, soil);
        builder->setParameters(row);
        auto start = Clock::now();
        builder->build();
        run.build = seconds(start);
        const BvProductBuilderPrivate& p = *builder->privateData();

        start = Clock::now();
        if (type == BvProductType::A_200)
        {
            const auto& a = static_cast<const BvProductBuilderPrivateA&>(p);
            BvProductDomainBuilder::openArch("bench", 0, a.centreline, a.soilBoundary, a.lateralBoundaryEdges,
                                             a.bottomBoundaryEdges);
        }
        else
            BvProductDomainBuilder::closedRing("bench", 0, p.centreline, p.soilContourEdges);
        run.domain = seconds(start);

        const TopoDS_Face face = soilFace(type, p);
        start = Clock::now();
        if (!BRepCheck_Analyzer(face).IsValid())
            return false;
        run.check = seconds(start);
        std::vector<BvMesherDomain::node> nodes;
        std::vector<BvMesherDomain::triangle_element> triangles;
        int nextNode = 0, nextElement = 0;
        BvFaceMesher mesher;
        mesher.setFace(face);
        start = Clock::now();
        if (!mesher.mesh(nodes, triangles, nextNode, nextElement))
            return false;
        run.mesh = seconds(start);
        run.triangles = triangles.size();
        if (run.build < f.build)
            f = run;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Netgen's and the catalogues' notes go to std::cout; keep the figures readable.
    std::ostringstream notes;
    std::streambuf* const console = std::cout.rdbuf(notes.rdbuf());
    const BvProductType::Value types[] = {BvProductType::C_70,   BvProductType::C_100,  BvProductType::C_200,
                                          BvProductType::E_100,  BvProductType::E_200,  BvProductType::R_100,
                                          BvProductType::R_200,  BvProductType::RA_200, BvProductType::TC_200,
                                          BvProductType::TR_200, BvProductType::A_200};
    std::printf("%-8s %-7s %9s %7s %7s %7s %7s %7s\n", "type", "sizes", "triangles", "build", "domain",
                "check", "meshing", "share");
    bool ok = true;
    for (BvProductType::Value type : types)
        for (double scale : {1.0, 0.5})
        {
            Figures f;
            if (!run(type, 0.06 * scale, 0.4 * scale, f))
            {
                ok = false;
                continue;
            }
            // Everything but netgen's own meshing, as a part of the build.
            const double netgen = f.mesh - f.check;
            std::printf("%-8s %-7s %9zu %7.3f %7.3f %7.3f %7.3f %6.0f%%\n",
                        BvProductType::toString(type).c_str(), scale == 1.0 ? "default" : "half", f.triangles,
                        f.build, f.domain, f.check, f.mesh, 100.0 * (f.build - netgen) / f.build);
        }
    std::cout.rdbuf(console);
    if (!ok)
        std::fprintf(stderr, "\na build failed\n");
    return ok ? 0 : 1;
}
