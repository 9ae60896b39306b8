// Frame times of the scene view on result-like meshes (textured triangles with their outlines as mesh
// edges, every element with its own vertices as the result mesh writes them) of 10k, 100k and 400k
// triangles in a 1024 x 768 view: the first frame (upload included), a redraw with nothing committed,
// and the frame after one commit of the face. Each frame is grabbed, so the figures include reading
// the frame back; the empty view's frame is printed as that baseline. Each figure is wall time and, in
// brackets, the CPU time of all the process's threads (llvmpipe renders in threads of its own), the
// steadier figure on a busy machine. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./HxRender_bench [frame.png]
// The optional path receives the 100k frame as a PNG.

#include "BvAllocatorSettings.h"
#include "HxBndBox.h"
#include "HxManager.h"
#include "HxMaterial.h"
#include "HxSceneWidget.h"
#include "HxShape.h"
#include "HxTestScene.h"
#include "HxTexture.h"
#include "IHxShapeRenderer.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

namespace
{
// Wall and CPU milliseconds of one run; the smaller of each over repeated runs.
struct Time
{
    double wall = 1e300;
    double cpu = 1e300;
    std::string text() const
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.1f (%.1f)", wall, cpu);
        return buffer;
    }
};

Time measure(const std::function<void()>& work, int repeats = 1)
{
    Time best;
    for (int i = 0; i < repeats; ++i)
    {
        timespec c0{}, c1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
        best.wall = std::min(best.wall, std::chrono::duration<double, std::milli>(t1 - t0).count());
        best.cpu = std::min(best.cpu, (c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) * 1e-6);
    }
    return best;
}

boost::shared_ptr<HxTexture> colorMap()
{
    QImage image(32, 1, QImage::Format_RGB32);
    for (int i = 0; i < 32; ++i)
        image.setPixel(i, 0, QColor::fromHsvF(0.66 * (1.0 - i / 31.0), 1.0, 1.0).rgb());
    auto texture = boost::make_shared<HxTexture>();
    texture->setImage(image);
    return texture;
}

// About `triangles` triangles on a square grid of the unit square; u follows a smooth field, the
// left-most column has no value (v = -0.5).
boost::shared_ptr<HxShape> resultMesh(int triangles, const boost::shared_ptr<HxTexture>& texture)
{
    const int n = static_cast<int>(std::lround(std::sqrt(triangles / 2.0)));
    auto shape = boost::make_shared<HxShape>();
    auto face = boost::make_shared<HxShapeFace>();
    auto outlines = boost::make_shared<HxShapeEdge>();
    outlines->edgeType() = HxShapeEdge::Segments;
    face->vertices().reserve(6 * n * n);
    face->triangles().reserve(2 * n * n);
    outlines->vertices().reserve(12 * n * n);
    outlines->indices().reserve(12 * n * n);
    auto vertex = [n](int i, int j)
    {
        const double x = static_cast<double>(i) / n, y = static_cast<double>(j) / n;
        const double u = 0.5 + 0.5 * std::sin(6.0 * x) * std::cos(4.0 * y);
        return HxVertex(x, y, 0, 0, 0, 1, u, i == 0 ? -0.5 : 0.0);
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            const HxVertex corners[2][3] = {{vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1)},
                                            {vertex(i, j), vertex(i + 1, j + 1), vertex(i, j + 1)}};
            for (const auto& t : corners)
            {
                const int base = static_cast<int>(face->vertices().size());
                face->vertices().insert(face->vertices().end(), t, t + 3);
                face->triangles().emplace_back(base, base + 1, base + 2);
                for (int k = 0; k < 3; ++k)
                {
                    outlines->indices().push_back(static_cast<int>(outlines->vertices().size()));
                    outlines->vertices().push_back(t[k]);
                    outlines->indices().push_back(static_cast<int>(outlines->vertices().size()));
                    outlines->vertices().push_back(t[(k + 1) % 3]);
                }
            }
        }
    shape->faces().push_back(face);
    shape->meshEdges().push_back(outlines);
    auto material = boost::make_shared<HxMaterial>(HxColor3(1, 1, 1));
    material->setTexture(texture);
    material->setTextureMode(HxMaterial::TextureModulate);
    material->setTextureOnlyOnFaces(false);
    material->setMeshEdgeColorReduction(0.6f);
    material->setVisibilityOptionsOverride(
        boost::make_shared<HxMaterialVisibilityOptions>(true, true, true, false));
    shape->material() = material;
    shape->commitChanges();
    return shape;
}
} // namespace

int main(int argc, char* argv[])
{
    BvAllocatorSettings::applyAtStartup();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    auto scene = boost::make_shared<HxTestScene>();
    HxSceneWidget view(HxManager::instance().format);
    view.setFixedSize(1024, 768);
    view.setBackground(HxColor3(1, 1, 1));
    view.showAxes = false;
    view.setScene(scene, false);
    if (view.grabScreenShotToImage().isNull())
    {
        std::fprintf(stderr, "No OpenGL: run under Xvfb with the xcb platform.\n");
        return 1;
    }
    const Time empty = measure([&] { view.grabScreenShotToImage(); }, 5);
    std::printf("empty view frame (read-back baseline): %s ms\n", empty.text().c_str());
    std::printf("%10s %22s %22s %15s %22s\n", "triangles", "first frame (ms)", "redraw (ms)",
                "redraw uploads", "after commit (ms)");
    Time redraw100k;
    auto texture = colorMap();
    for (int triangles : {10000, 100000, 400000})
    {
        auto shape = resultMesh(triangles, texture);
        const Time first = measure(
            [&]
            {
                scene->setShapes({shape});
                view.fitAllTight();
                view.grabScreenShotToImage();
            });
        const long uploads = scene->uploadCount();
        const Time redraw = measure([&] { view.grabScreenShotToImage(); }, 5);
        const long redrawUploads = scene->uploadCount() - uploads;
        shape->faces()[0]->commitChanges();
        const Time committed = measure([&] { view.grabScreenShotToImage(); });
        std::printf("%10zu %22s %22s %15ld %22s\n", shape->faces()[0]->triangles().size(),
                    first.text().c_str(), redraw.text().c_str(), redrawUploads, committed.text().c_str());
        if (triangles == 100000)
        {
            redraw100k = redraw;
            std::printf("redraw / first frame at 100k: %.2f (CPU %.2f)\n", redraw.wall / first.wall,
                        redraw.cpu / first.cpu);
            if (argc > 1)
                view.grabScreenShot(QString::fromLocal8Bit(argv[1]));
        }
        else if (triangles == 400000)
            std::printf("redraw 400k / 100k: %.2f (CPU %.2f)\n", redraw.wall / redraw100k.wall,
                        redraw.cpu / redraw100k.cpu);
        scene->setShapes({});
    }
    view.setScene(boost::shared_ptr<HxSceneBase>(), false);
    return 0;
}
