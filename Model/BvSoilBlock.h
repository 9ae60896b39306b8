#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

class HxShapeEdge;
struct HxVertex;

// The soil block around a product in its own coordinates (metres): the bottom under the structure
// at levelY, the sides at the soil widths, the skyline falling from top over the axis with the soil
// slopes, the bottom beyond the structure following the laying planes. Also the checks that keep
// the skyline above the block's bottom and clear of the structure.
class BvSoilBlock
{
public:
    enum Side
    {
        None,
        Right,
        Left
    };

    // Angles in degrees; top is the skyline's height at x = 0.
    BvSoilBlock(double span, double levelY, double top, double slopeRightDeg, double slopeLeftDeg,
                double widthRight, double widthLeft, double planeRightDeg, double planeLeftDeg);

    double xRight() const { return m_xR; }
    double xLeft() const { return m_xL; }
    double skylineRight() const { return m_yR; }
    double skylineLeft() const { return m_yL; }
    double bottomRight() const { return m_bR; }
    double bottomLeft() const { return m_bL; }
    double top() const { return m_top; }
    // The skyline's height at x: the right slope for x >= 0, the left one otherwise.
    double skylineAt(double x) const;

    // The first side (right before left) whose skyline end lies below threshold or rises less
    // than threshold above the block's bottom there (a height equal to it passes); None otherwise.
    Side lowEnd(double threshold) const;
    // Replaces the bottom heights at the block's sides (the footing arches' bottom starts at their
    // feet, not under the structure's span).
    void setBottoms(double right, double left);
    // The first side (right before left) whose concrete corner's outer top point, taken unit further
    // out and up, lies less than threshold under the skyline line of its side; None otherwise.
    Side lowCorner(const std::vector<boost::shared_ptr<HxShapeEdge>>& leftCorner,
                   const std::vector<boost::shared_ptr<HxShapeEdge>>& rightCorner, double unit,
                   double threshold) const;
    // The first side with a vertex of the polylines less than clearance below the skyline of its
    // side (right before left at each vertex, vertices in order); None when all clear it.
    Side cutSide(const std::vector<boost::shared_ptr<HxShapeEdge>>& polylines, double clearance) const;
    // The seven lines L0..L6, counter-clockwise from the bottom under the structure, at segmentLength;
    // each ends exactly where the next begins.
    std::vector<boost::shared_ptr<HxShapeEdge>> lines(double segmentLength) const;

private:
    // The distance of a corner outline's outer top point, taken unit further out and up, under the
    // skyline line from the side's end (xEnd, yEnd) to (0, top); sense +1 right, -1 left. False
    // for an outline without vertices.
    bool cornerDepth(const std::vector<boost::shared_ptr<HxShapeEdge>>& corner, double sense, double unit,
                     double xEnd, double yEnd, double& distance) const;

    double m_halfSpan, m_levelY, m_top, m_tanRight, m_tanLeft;
    double m_xR, m_xL, m_yR, m_yL, m_bR, m_bL;
};
