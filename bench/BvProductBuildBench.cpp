// Builds every product type from its first catalogue row at the default mesh sizes (0.06 m fine,
// 0.4 m soil) and at half of them, and prints the time of each stage of one build: laying (plates,
// lap offsets, second ring), soil contour, display shapes, and the domain's face meshing,
// quadratic conversion, interfaces and boundary flags, in milliseconds. The face mesher's validity check,
// part of its meshing, is timed on its own on the same soil face in a separate call; "netgen" is the meshing
// without it, and "share" the part of the build that is not netgen's. Figures are those of the fastest of
// three builds.

#include "BvAllocatorSettings.h"
#include "BvGeometryUtils.h"
#include "BvProductBuilderPrivate.h"
#include "BvProductBuilderPrivateA.h"
#include "BvProductBuilderPrivateArch.h"
#include "BvProductBuilderPrivateFooting.h"
#include "BvProductBuilder_A_200.h"
#include "BvProductBuilder_C_100.h"
#include "BvProductBuilder_C_200.h"
#include "BvProductBuilder_C_70.h"
#include "BvProductBuilder_E_100.h"
#include "BvProductBuilder_E_200.h"
#include "BvProductBuilder_HPA_200.h"
#include "BvProductBuilder_HPE_200.h"
#include "BvProductBuilder_LPA_200.h"
#include "BvProductBuilder_RA_200.h"
#include "BvProductBuilder_R_100.h"
#include "BvProductBuilder_R_200.h"
#include "BvProductBuilder_TC_200.h"
#include "BvProductBuilder_TR_200.h"
#include "BvProductDomainBuilder.h"
#include "BvProductType.h"
#include "HxOccShape.h"
#include "HxShapeEdge.h"

#include <BRepCheck_Analyzer.hxx>
#include <QCoreApplication>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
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
    double build = 1e300, laying = 0.0, contour = 0.0, display = 0.0, check = 0.0;
    BvProductDomainBuilder::StageSeconds domain;
    size_t triangles = 0;
};

// A builder of class Leaf whose build stages add their time to figures.
template <class Leaf> class TimedBuilder : public Leaf
{
public:
    explicit TimedBuilder(Figures& figures) : m_figures(figures) {}

protected:
    void layStructure() override
    {
        timed(m_figures.laying, [this] { Leaf::layStructure(); });
    }
    void buildContourEdges() override
    {
        timed(m_figures.contour, [this] { Leaf::buildContourEdges(); });
    }
    void buildVisualShapes() override
    {
        timed(m_figures.display, [this] { Leaf::buildVisualShapes(); });
    }

private:
    template <class Call> static void timed(double& total, Call call)
    {
        const Clock::time_point start = Clock::now();
        call();
        total += seconds(start);
    }
    Figures& m_figures;
};

std::unique_ptr<BvProductBuilder> timedBuilder(BvProductType::Value type, Figures& f)
{
    switch (type)
    {
    case BvProductType::C_70:
        return std::make_unique<TimedBuilder<BvProductBuilder_C_70>>(f);
    case BvProductType::C_100:
        return std::make_unique<TimedBuilder<BvProductBuilder_C_100>>(f);
    case BvProductType::C_200:
        return std::make_unique<TimedBuilder<BvProductBuilder_C_200>>(f);
    case BvProductType::E_100:
        return std::make_unique<TimedBuilder<BvProductBuilder_E_100>>(f);
    case BvProductType::E_200:
        return std::make_unique<TimedBuilder<BvProductBuilder_E_200>>(f);
    case BvProductType::R_100:
        return std::make_unique<TimedBuilder<BvProductBuilder_R_100>>(f);
    case BvProductType::R_200:
        return std::make_unique<TimedBuilder<BvProductBuilder_R_200>>(f);
    case BvProductType::RA_200:
        return std::make_unique<TimedBuilder<BvProductBuilder_RA_200>>(f);
    case BvProductType::TC_200:
        return std::make_unique<TimedBuilder<BvProductBuilder_TC_200>>(f);
    case BvProductType::TR_200:
        return std::make_unique<TimedBuilder<BvProductBuilder_TR_200>>(f);
    case BvProductType::A_200:
        return std::make_unique<TimedBuilder<BvProductBuilder_A_200>>(f);
    case BvProductType::HPE_200:
        return std::make_unique<TimedBuilder<BvProductBuilder_HPE_200>>(f);
    case BvProductType::LPA_200:
        return std::make_unique<TimedBuilder<BvProductBuilder_LPA_200>>(f);
    case BvProductType::HPA_200:
        return std::make_unique<TimedBuilder<BvProductBuilder_HPA_200>>(f);
    }
    return nullptr;
}

// The soil face the domain meshes, made from the builder's outlines as the domain builder makes it.
TopoDS_Face soilFace(BvProductType::Value type, const BvProductBuilderPrivate& p)
{
    using BvGeometryUtils::joinEdges;
    boost::shared_ptr<HxOccShape> face;
    const auto* footing = dynamic_cast<const BvProductBuilderPrivateFooting*>(&p);
    if (type == BvProductType::A_200)
        face = BvGeometryUtils::makeOccFace(
            joinEdges({static_cast<const BvProductBuilderPrivateA&>(p).soilBoundary}, true));
    else if (type == BvProductType::HPE_200)
        face = BvGeometryUtils::makeOccFace({joinEdges(footing->referenceOuterContourEdges, true),
                                             joinEdges(footing->referenceContourEdges, true)});
    else if (footing)
        face = BvGeometryUtils::makeOccFace(joinEdges(footing->referenceContourEdges, true));
    else
        face = BvGeometryUtils::makeOccFace(
            {joinEdges(p.soilContourEdges, true), joinEdges({p.centreline}, true)});
    return face ? TopoDS::Face(face->GetShape()) : TopoDS_Face();
}

bool run(BvProductType::Value type, double fine, double soil, Figures& best)
{
    for (int k = 0; k < repeats; ++k)
    {
        Figures f;
        const std::unique_ptr<BvProductBuilder> builder = timedBuilder(type, f);
        BvProductData row;
        row.category = type;
        row.product_index = 0;
        builder->setMeshSizes(fine, soil);
        builder->setParameters(row);
        const Clock::time_point start = Clock::now();
        builder->build();
        f.build = seconds(start);
        f.laying -= f.contour;
        f.domain = BvProductDomainBuilder::lastStageSeconds();
        f.triangles = builder->mesherDomain()->triangleQuadraticElements.size();

        const TopoDS_Face face = soilFace(type, *builder->privateData());
        const Clock::time_point checkStart = Clock::now();
        if (face.IsNull() || !BRepCheck_Analyzer(face).IsValid())
            return false;
        f.check = seconds(checkStart);
        if (f.build < best.build)
            best = f;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    BvAllocatorSettings::applyAtStartup();
    QCoreApplication app(argc, argv);
    // Netgen's and the catalogues' notes go to std::cout; keep the figures readable.
    std::ostringstream notes;
    std::streambuf* const console = std::cout.rdbuf(notes.rdbuf());
    std::printf("milliseconds\n%-9s %-7s %9s %7s %7s %7s %7s %7s %7s %7s %7s %7s %6s\n", "type", "sizes",
                "triangles", "build", "laying", "contour", "display", "check", "netgen", "convert", "interf",
                "flags", "share");
    bool ok = true;
    for (int t = BvProductType::C_70; t <= BvProductType::HPA_200; ++t)
        for (double scale : {1.0, 0.5})
        {
            const auto type = static_cast<BvProductType::Value>(t);
            Figures f;
            try
            {
                if (!run(type, 0.06 * scale, 0.4 * scale, f))
                    throw std::runtime_error("invalid soil face");
            }
            catch (const std::exception& e)
            {
                std::fprintf(stderr, "%s: %s\n", BvProductType::toString(type).c_str(), e.what());
                ok = false;
                continue;
            }
            const double netgen = f.domain.meshing - f.check;
            std::printf("%-9s %-7s %9zu %7.1f %7.2f %7.2f %7.1f %7.1f %7.1f %7.2f %7.2f %7.2f %5.0f%%\n",
                        BvProductType::toString(type).c_str(), scale == 1.0 ? "default" : "half", f.triangles,
                        1e3 * f.build, 1e3 * f.laying, 1e3 * f.contour, 1e3 * f.display, 1e3 * f.check,
                        1e3 * netgen, 1e3 * f.domain.conversion, 1e3 * f.domain.interfaces,
                        1e3 * f.domain.flags, 100.0 * (f.build - netgen) / f.build);
        }
    std::cout.rdbuf(console);
    return ok ? 0 : 1;
}
