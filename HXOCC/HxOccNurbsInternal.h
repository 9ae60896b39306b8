#pragma once

#include "HxOccShape.h"

#include <Eigen/Core>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Surface.hxx>
#include <NCollection_Array2.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Face.hxx>
#include <boost/shared_ptr.hpp>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

// Helpers shared by the files of the B-spline toolbox (not exported): reading inputs, wording
// failures, and the two guarded ways an operation ends.
class HxOccNurbsInternal
{
public:
    using Grid = std::vector<std::vector<Eigen::Vector3d>>;
    using ShapePtr = boost::shared_ptr<HxOccShape>;

    // The wrapped face, location and orientation kept; throws std::logic_error "The input shape is
    // null" or "The input shape is not a face".
    static TopoDS_Face inputFace(const ShapePtr& shape);
    // "OpenCascade error: " and the failure's message ("unspecified failure" when it has none).
    static std::string occErrorText(const Standard_Failure& failure);
    // The failure's message, empty when it has none.
    static std::string occMessage(const Standard_Failure& failure);
    // value as a default-formatted stream in the classic locale writes it (%g-like).
    static std::string numberText(double value);
    // A new face over the whole surface (degenerate-edge tolerance 1e-7), or empty with error set.
    static ShapePtr faceFromSurface(const Handle(Geom_Surface) & surface, std::string& error);
    // True for a rectangular grid of at least 2 × 2 with finite coordinates; else error is set from
    // label ("The control net", "The point grid").
    static bool checkPointGrid(const Grid& grid, const std::string& label, int& rows, int& columns,
                               std::string& error);
    // grid[r][c] into poles(r + 1, c + 1); poles must already be rows × columns.
    static void poleArrayFromRows(const Grid& grid, NCollection_Array2<gp_Pnt>& poles);

    // The B-spline curve of one boundary input (an edge or a wire of one edge, not null), or a null
    // handle with reason set.
    static Handle(Geom_BSplineCurve) boundaryCurveOf(const ShapePtr& shape, std::string& reason);
    // Whether the curves join end to end within tolerance, greedily from curve 0 (and back to its
    // start when closed); gap is the failing distance.
    static bool checkCurveChain(const std::vector<Handle(Geom_BSplineCurve)>& curves, bool closed,
                                double tolerance, double& gap);

    // Runs body; an exception ends it with a value-initialised result (empty pointer, false) and error
    // set from the failure (through occText for OpenCASCADE failures), what() or unknownText.
    template <typename Body>
    static auto guardWithErrorText(std::string& error, const char* unknownText, Body&& body,
                                   std::string (*occText)(const Standard_Failure&) = &occErrorText)
        -> decltype(body())
    {
        try
        {
            return body();
        }
        catch (const Standard_Failure& failure)
        {
            error = occText(failure);
        }
        catch (const std::exception& e)
        {
            error = e.what();
        }
        catch (...)
        {
            error = unknownText;
        }
        return decltype(body())();
    }

    // Runs body; an exception ends it with one flushed line on std::cerr and the failure value.
    template <typename Result, typename Body>
    static Result guardOnStdErr(const Result& failureValue, Body&& body)
    {
        try
        {
            return body();
        }
        catch (const Standard_Failure& failure)
        {
            std::cerr << "OCC exception: " << occMessage(failure) << std::endl;
        }
        catch (const std::exception& e)
        {
            std::cerr << "STD exception: " << e.what() << std::endl;
        }
        catch (...)
        {
            std::cerr << "Unknown exception" << std::endl;
        }
        return failureValue;
    }
};
