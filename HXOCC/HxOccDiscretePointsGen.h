#pragma once

#include "HXOCCExport.h"

#include <Eigen/Core>
#include <vector>

class TopoDS_Edge;
class TopoDS_Face;

// Samples edges and faces into evenly spread points: along an edge by arc length, inside a face on a
// grid over the face's smallest oriented bounding box in its parameter plane. Lengths are in model
// units; every generate call appends to its lists and never clears them.
class HXOCC_EXPORT HxOccDiscretePointsGen
{
public:
    // Smallest-area box around a face's boundary in the face's (u, v) plane. Box coordinates (s, t)
    // stand for the parameter point origin + s * axes.col(0) + t * axes.col(1).
    struct OBB
    {
        Eigen::Vector2d origin = Eigen::Vector2d::Zero();
        Eigen::Matrix2d axes = Eigen::Matrix2d::Identity();
        Eigen::Vector2d size = Eigen::Vector2d::Zero();
        // Lengths in space of the box's first and second side, measured on the surface.
        Eigen::Vector2d length = Eigen::Vector2d::Zero();
        // One polyline per edge occurrence of the face, in box coordinates.
        std::vector<std::vector<Eigen::Vector2d>> boundaries;
    };

    HxOccDiscretePointsGen();
    HxOccDiscretePointsGen(const HxOccDiscretePointsGen&);
    HxOccDiscretePointsGen& operator=(const HxOccDiscretePointsGen&);
    ~HxOccDiscretePointsGen();

    double avarageSize() const { return m_avarageSize; }
    int minNum() const { return m_minNum; }
    int maxNum() const { return m_maxNum; }
    // Each setter ignores values that are not above 0 and keeps minNum <= maxNum.
    void setAvarageSize(double size);
    void setMinNum(int count);
    void setMaxNum(int count);

    // OpenCASCADE failures (a missing curve on the face or surface) reach the caller.
    void computeOBB(const TopoDS_Face& face, OBB& box) const;

    void generate(const TopoDS_Edge& edge, std::vector<Eigen::Vector3d>& points) const;
    // parameters must be as long as points on entry, else nothing is appended.
    void generate(const TopoDS_Edge& edge, std::vector<Eigen::Vector3d>& points,
                  std::vector<double>& parameters) const;
    // Grid points inside the face, thinned to 0.8 times the grid spacing in space; the forms without
    // a box compute it first. uv must be as long as points on entry, else nothing is appended.
    void generate(const TopoDS_Face& face, std::vector<Eigen::Vector3d>& points) const;
    void generate(const TopoDS_Face& face, std::vector<Eigen::Vector3d>& points,
                  std::vector<Eigen::Vector2d>& uv) const;
    void generate(const TopoDS_Face& face, const OBB& box, std::vector<Eigen::Vector3d>& points) const;
    void generate(const TopoDS_Face& face, const OBB& box, std::vector<Eigen::Vector3d>& points,
                  std::vector<Eigen::Vector2d>& uv) const;

private:
    void generateInternal(const TopoDS_Edge& edge, std::vector<Eigen::Vector3d>& points,
                          std::vector<double>* parameters) const;
    void generateInternal(const TopoDS_Face& face, const OBB& box, std::vector<Eigen::Vector3d>& points,
                          std::vector<Eigen::Vector2d>* uv) const;
    // Intervals along a side of length in space for the spacing, within [minNum, maxNum].
    int intervals(double length, double spacing) const;

    double m_avarageSize = 1.0;
    int m_minNum = 0;
    int m_maxNum = 10;
};
