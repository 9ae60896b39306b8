#pragma once

#include "HxOccTestMeasures.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gtest/gtest.h>
#include <type_traits>
#include <vector>

// Containers and checks shared by the repair and sewing tests.
namespace HxOccHealingTestHelpers
{
// A shell or compound holding children as given, without any check.
template <class Container> Container containerOf(const std::vector<TopoDS_Shape>& children)
{
    BRep_Builder builder;
    Container container;
    if constexpr (std::is_same_v<Container, TopoDS_Shell>)
        builder.MakeShell(container);
    else
        builder.MakeCompound(container);
    for (const TopoDS_Shape& child : children)
        builder.Add(container, child);
    return container;
}

inline TopoDS_Shell shellOf(const std::vector<TopoDS_Shape>& faces)
{
    return containerOf<TopoDS_Shell>(faces);
}

inline TopoDS_Compound compoundOf(const std::vector<TopoDS_Shape>& children)
{
    return containerOf<TopoDS_Compound>(children);
}

using HxOccTestMeasures::area;

// Every solid, shell and face of shape passes OpenCASCADE's full check.
inline void expectValid(const TopoDS_Shape& shape)
{
    for (TopAbs_ShapeEnum type : {TopAbs_SOLID, TopAbs_SHELL, TopAbs_FACE})
        for (TopExp_Explorer it(shape, type); it.More(); it.Next())
            EXPECT_TRUE(BRepCheck_Analyzer(it.Current()).IsValid()) << "sub-shape of type " << type;
}
} // namespace HxOccHealingTestHelpers
