#pragma once

#include "HXOCCExport.h"

#include <TopoDS_Shape.hxx>
#include <string>

// Heals an OpenCASCADE shape with a fixed pipeline of shape-healing steps. The caller sets
// inputShape, tolerances and step flags, calls perform and reads outputShape; with verbose set each
// step writes what it did to std::cout.
class HXOCC_EXPORT HxOccRepairFix
{
public:
    HxOccRepairFix();
    HxOccRepairFix(const HxOccRepairFix&);
    HxOccRepairFix(HxOccRepairFix&&);
    HxOccRepairFix& operator=(const HxOccRepairFix&);
    HxOccRepairFix& operator=(HxOccRepairFix&&);
    ~HxOccRepairFix();

    // Switches every step off; verbose and the tolerances stay.
    void disableAll();
    // Runs the enabled steps starting from inputShape and stores the result in outputShape. A null
    // inputShape raises std::invalid_argument before anything changes; OpenCASCADE failures pass to
    // the caller and leave outputShape as it was.
    void perform();

    TopoDS_Shape workingShape;
    TopoDS_Shape inputShape;
    TopoDS_Shape outputShape;
    double minTolerance = 1e-6;
    double maxTolerance = 0.001;
    bool enableGlobal = true;
    bool enableFaces = true;
    bool enableSmallFaces = true;
    bool enableDegenerated = false;
    bool enableSmallEdges = true;
    bool enableMakeSolid = true;
    bool enableWireToEdge = false;
    bool enableShellToFace = false;
    bool verbose = true;

private:
    void performGlobal();
    void performFaces();
    void performSmallFaces();
    void performDegenerated();
    void performSmallEdges();
    void performSmallEdgesWireframe();
    void performMakeSolid();
    void performRedundant();

    // The working precision of every step: the mean of the two tolerances.
    double precision() const { return (minTolerance + maxTolerance) / 2; }
    void log(const std::string& text) const;
};
