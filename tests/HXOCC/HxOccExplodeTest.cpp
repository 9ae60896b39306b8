/*
 * Tests HxOccExplode::explode, which returns a shape's direct children one level down, in both its
 * raw TopoDS_Shape form and its wrapped HxOccShape form. A table fixes the child count and type
 * for a solid, a shell and a wire that repeats an edge. Faces, edges, vertices and null shapes
 * yield nothing. A compound test checks that members come out carrying the compound's placement.
 */
#include "HxOccExplode.h"
#include "HxOccTestMeasures.h"
#include "HxOccTestShapes.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <boost/make_shared.hpp>
#include <gp_Trsf.hxx>
#include <gtest/gtest.h>

using namespace HxOccTestShapes;
using namespace HxOccTestMeasures;

namespace
{
// A wire whose edge AB is used twice (there and back) plus BC.
TopoDS_Wire wireWithRepeatedEdge()
{
    // The same edge is added twice, the second time reversed, so the wire holds three edge
    // occurrences but only two distinct edges; the expected count of 3 shows that explode lists
    // occurrences.
    const TopoDS_Edge ab = segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0));
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    builder.Add(wire, ab);
    builder.Add(wire, ab.Reversed());
    builder.Add(wire, segment(gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)));
    return wire;
}
} // namespace

TEST(HxOccExplode_oneLevelDown, table)
{
    struct Case
    {
        const char* name;
        TopoDS_Shape shape;
        TopAbs_ShapeEnum pieceType;
        size_t pieces;
    };
    const TopoDS_Shape box = unitBox();
    // When the expected count is 0, pieceType is never checked, so TopAbs_SHAPE there only fills
    // the slot.
    const std::vector<Case> cases{
        {"solid", box, TopAbs_SHELL, 1},
        {"shell", firstOf(box, TopAbs_SHELL), TopAbs_FACE, 6},
        {"wireRepeatsEdge", wireWithRepeatedEdge(), TopAbs_EDGE, 3},
        {"face", rectangleFace(0, 0, 1, 1), TopAbs_SHAPE, 0},
        {"edge", segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)), TopAbs_SHAPE, 0},
        {"vertex", BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Vertex(), TopAbs_SHAPE, 0},
        {"null", TopoDS_Shape(), TopAbs_SHAPE, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<TopoDS_Shape> pieces = HxOccExplode::explode(c.shape);
        ASSERT_EQ(pieces.size(), c.pieces);
        for (const TopoDS_Shape& piece : pieces)
            EXPECT_EQ(piece.ShapeType(), c.pieceType);
        // The wrapped form must give the same pieces in the same order; IsEqual also requires the
        // same location and orientation.
        const auto wrapped = HxOccExplode::explode(boost::make_shared<HxOccShape>(c.shape));
        ASSERT_EQ(wrapped.size(), c.pieces);
        for (size_t i = 0; i < pieces.size(); ++i)
            EXPECT_TRUE(wrapped[i]->GetShape().IsEqual(pieces[i]));
    }
    // A null pointer gives an empty list.
    EXPECT_TRUE(HxOccExplode::explode(boost::shared_ptr<HxOccShape>()).empty());
}

TEST(HxOccExplode_compound, membersCarryItsPlacement)
{
    // Two unit boxes at x = 0 and x = 3, the compound moved by (10, 20, 30): the members' lower corners
    // move with it.
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, unitBox());
    builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(3, 0, 0), 1, 1, 1).Shape());
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(10, 20, 30));
    // Moved places only the compound, not its members, so the corners (10, 20, 30) and (13, 20,
    // 30) are reached only if explode applies the compound's location to each piece.
    const TopoDS_Shape placed = compound.Moved(TopLoc_Location(shift));

    const auto pieces = HxOccExplode::explode(boost::make_shared<HxOccShape>(placed));
    ASSERT_EQ(pieces.size(), 2u);
    const gp_Pnt expected[] = {gp_Pnt(10, 20, 30), gp_Pnt(13, 20, 30)};
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(pieces[i]->GetShapeType(), TopAbs_SOLID);
        EXPECT_LT(lowerCorner(pieces[i]->GetShape()).Distance(expected[i]), 1e-9);
        EXPECT_NEAR(volume(pieces[i]->GetShape()), 1.0, 1e-9);
    }
}
