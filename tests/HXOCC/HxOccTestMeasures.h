#pragma once

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>

// Global properties and counts of shapes for the HXOCC tests; GProp integrates exactly on the planar,
// straight-edged shapes used there, so closed-form references hold to round-off.
namespace HxOccTestMeasures
{
inline double length(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::LinearProperties(shape, props);
    return props.Mass();
}

inline double area(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
}

inline double volume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

inline bool isValid(const TopoDS_Shape& shape)
{
    return !shape.IsNull() && BRepCheck_Analyzer(shape, true).IsValid();
}

// Occurrences met exploring shape, repeats included.
inline int countOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum type)
{
    int count = 0;
    for (TopExp_Explorer it(shape, type); it.More(); it.Next())
        ++count;
    return count;
}
} // namespace HxOccTestMeasures
