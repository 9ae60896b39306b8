#pragma once

#include "HxOccNurbs.h"
#include "HxOccShape.h"
#include "HxOccTestMeasures.h"
#include "HxOccTestShapes.h"

#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TopoDS.hxx>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <iostream>
#include <limits>
#include <sstream>

// Fixtures and checks shared by the B-spline toolbox tests.
namespace HxOccNurbsTestSupport
{
using Grid = HxOccNurbs::Grid;

using HxOccTestShapes::wrap;

const double nanValue = std::numeric_limits<double>::quiet_NaN();
const double infValue = std::numeric_limits<double>::infinity();

// Every face the toolbox returns must pass OpenCASCADE's full check.
inline void expectValidFace(const boost::shared_ptr<HxOccShape>& shape)
{
    ASSERT_TRUE(shape);
    ASSERT_FALSE(shape->IsNull());
    EXPECT_EQ(shape->GetShapeType(), TopAbs_FACE);
    EXPECT_TRUE(HxOccTestMeasures::isValid(shape->GetShape()));
}

// The placed surface of a wrapped face as a B-spline (null for other surfaces).
inline Handle(Geom_BSplineSurface) placedBSpline(const boost::shared_ptr<HxOccShape>& face)
{
    return Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(face->GetShape())));
}

inline gp_Pnt point(const Eigen::Vector3d& p)
{
    return gp_Pnt(p.x(), p.y(), p.z());
}

// grid[r][c] = f(r, c) for a rows × columns grid.
template <typename F> Grid gridOf(int rows, int columns, F f)
{
    Grid grid(size_t(rows), std::vector<Eigen::Vector3d>(size_t(columns), Eigen::Vector3d::Zero()));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            grid[size_t(r)][size_t(c)] = f(r, c);
    return grid;
}

// A face on the clamped uniform B-spline over the net (asserts that it was built).
inline boost::shared_ptr<HxOccShape> netFace(const Grid& net, int uDegree, int vDegree)
{
    std::string error;
    boost::shared_ptr<HxOccShape> face =
        HxOccNurbs::makeBSplineSurfaceFromPoles(net, {}, uDegree, vDegree, error);
    EXPECT_TRUE(face) << error;
    return face;
}

// Collects what std::cerr receives while alive.
class CerrCapture
{
public:
    CerrCapture() : m_previous(std::cerr.rdbuf(m_text.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(m_previous); }
    CerrCapture(const CerrCapture&) = delete;
    CerrCapture& operator=(const CerrCapture&) = delete;
    std::string text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_previous;
};
} // namespace HxOccNurbsTestSupport
