#pragma once

#include "BvProfileType.h"

#include <boost/shared_ptr.hpp>
#include <map>

class BvProfileBase;
class HxShape;
class HxShapeEdge;

// The registry of the three corrugation profiles (one shared, immutable object each), and the sweep
// of a corrugated sheet along a plate's centreline for the scene.
class BvProfiles
{
public:
    // The process-wide registry, built on first use (thread-safe).
    static BvProfiles& instance();

    // The registry's object for a BvProfileType value; any other value raises BvException.
    boost::shared_ptr<BvProfileBase> getProfile(int type) const;

    // The corrugated sheet of one plate: count sections (the flat section when flat) laid one after the
    // other along -z, every second one flipped so that the wave runs on, swept along the centreline (a
    // polyline in the xy plane with unit in-plane normals): the section's x runs along -z and its y
    // along the vertex normal. Unless flat, extendStart adds a mirrored half section before the first
    // (towards +z) and extendEnd one after the last. Returns a new, uncommitted shape with the edges
    // [near run, far run, section at the first vertex, section at the last vertex] and one face; a null
    // centreline counts as one without vertices. Throws BvException for a null profile, when an
    // extension is asked of a section with an even vertex count, or when extendEnd has no section
    // before it (count < 1 without extendStart).
    static boost::shared_ptr<HxShape> extrudeProfile(const boost::shared_ptr<BvProfileBase>& profile,
                                                     const boost::shared_ptr<HxShapeEdge>& centreline,
                                                     int count, bool flat, bool extendStart, bool extendEnd);

private:
    BvProfiles();
    BvProfiles(const BvProfiles&) = delete;
    BvProfiles& operator=(const BvProfiles&) = delete;

    std::map<BvProfileType::Value, boost::shared_ptr<BvProfileBase>> m_profiles;
};
