#pragma once

#include "HXOCCExport.h"

#include <Eigen/Core>
#include <memory>

class TopoDS_Face;
struct HxOccFacePropertiesData;

// Parameter bounds, planarity and oriented points and unit normals of one face, in global
// coordinates (the face's location applied). Impossible cases answer the zero vector.
class HXOCC_EXPORT HxOccFaceProperties
{
public:
    // Empty properties: null face, bounds 0, not planar.
    HxOccFaceProperties();
    explicit HxOccFaceProperties(const TopoDS_Face& face);
    // Copies recompute every derived value from the other object's face.
    HxOccFaceProperties(const HxOccFaceProperties& other);
    HxOccFaceProperties& operator=(const HxOccFaceProperties& other);
    ~HxOccFaceProperties();

    void bounds(double& uMin, double& uMax, double& vMin, double& vMax) const;
    bool isPlanar() const;
    // The surface point at (u, v), unclamped; zero unless the surface is C1 in both directions.
    Eigen::Vector3d point(double u, double v) const;
    Eigen::Vector3d point() const;
    // The unit normal at (u, v) clamped just inside the bounds, turned for a reversed face. A
    // zero-length surface derivative raises Standard_ConstructionError.
    Eigen::Vector3d normal(double u, double v) const;
    Eigen::Vector3d normal() const;

private:
    std::unique_ptr<HxOccFacePropertiesData> m_data;
};
