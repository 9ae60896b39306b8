#pragma once

#include <boost/shared_ptr.hpp>

class HxShapeEdge;

// A corrugation profile of the steel sheet: its half-wave section from a crest at x = 0 to the next
// valley at x = pitch (a polyline in the xy plane, normals on the +y side), a flat section of the same
// length, and the plate dimensions laid along the culvert axis. Immutable once built.
class BvProfileBase
{
public:
    virtual ~BvProfileBase();

    // Crest-to-valley height, m.
    virtual double depth() const = 0;
    // Length of one section along the culvert axis (half the wave length): the x of its last vertex, m.
    virtual double pitch() const;
    virtual int pitchesPerPlate() const = 0;
    // pitchesPerPlate() x pitch(), m.
    virtual double plateLength() const;
    // Overlap of two plates, m.
    virtual double lapLength() const = 0;
    virtual const boost::shared_ptr<HxShapeEdge>& section() const;
    virtual const boost::shared_ptr<HxShapeEdge>& secondSection() const;

protected:
    // Builds the section from two arcs of radius r (angle thetaDeg each, from the crest (0, h) and into
    // the valley (p, -h)) joined by two straight lines through their midpoint; the arcs get two segments
    // each. The flat section is one segment from (0, 0) to (p, 0).
    BvProfileBase(double h, double p, double thetaDeg, double r);
    BvProfileBase(const BvProfileBase&) = delete;
    BvProfileBase& operator=(const BvProfileBase&) = delete;

private:
    boost::shared_ptr<HxShapeEdge> m_section;
    boost::shared_ptr<HxShapeEdge> m_secondSection;
};
