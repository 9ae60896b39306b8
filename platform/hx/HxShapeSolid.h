#pragma once

#include "HxExport.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>

class HxShapeFace;

// A solid of a display shape: its faces keyed by their position in the shape's face list. The face
// objects are shared with that list, not copied.
class HX_EXPORT HxShapeSolid
{
public:
    using FaceMap = std::map<std::uint64_t, boost::shared_ptr<HxShapeFace>>;

    HxShapeSolid();
    ~HxShapeSolid();

    FaceMap& faces() { return m_faces; }
    const FaceMap& faces() const { return m_faces; }

private:
    FaceMap m_faces;
};
