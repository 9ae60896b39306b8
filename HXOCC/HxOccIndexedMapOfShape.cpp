/*
 * Keeps a copied OpenCASCADE indexed map of shapes beside a vector of visibility bits of the same
 * length, and set fills both together. Public positions count from zero and are shifted by one
 * when they reach the map. Lookups by shape go through getIndex. For an absent shape it answers
 * size(), which falls past the bit vector, so show, hide and isVisible then do nothing or answer
 * false.
 */
#include "HxOccIndexedMapOfShape.h"

#include <Standard_OutOfRange.hxx>
#include <algorithm>

HxOccIndexedMapOfShape::HxOccIndexedMapOfShape() = default;
HxOccIndexedMapOfShape::HxOccIndexedMapOfShape(const HxOccIndexedMapOfShape&) = default;
// OpenCASCADE's map has no move operations, so the map is copied and only the bits move.
HxOccIndexedMapOfShape::HxOccIndexedMapOfShape(HxOccIndexedMapOfShape&&) = default;
HxOccIndexedMapOfShape& HxOccIndexedMapOfShape::operator=(const HxOccIndexedMapOfShape&) = default;
HxOccIndexedMapOfShape& HxOccIndexedMapOfShape::operator=(HxOccIndexedMapOfShape&&) = default;
HxOccIndexedMapOfShape::~HxOccIndexedMapOfShape() = default;

void HxOccIndexedMapOfShape::set(const TopTools_IndexedMapOfShape& shapes)
{
    m_shapes = shapes;
    // Each call resets visibility. Bits from an earlier map are dropped, not carried over by
    // position.
    m_visibility.assign(static_cast<size_t>(m_shapes.Extent()), true);
}

size_t HxOccIndexedMapOfShape::size() const
{
    return static_cast<size_t>(m_shapes.Extent());
}

size_t HxOccIndexedMapOfShape::getIndex(const TopoDS_Shape& shape) const
{
    const int index = m_shapes.FindIndex(shape);
    // FindIndex answers 0 for an absent shape. For example, map entry 3 gives position 2, and a
    // missing shape gives size().
    return index > 0 ? static_cast<size_t>(index - 1) : size();
}

const TopoDS_Shape& HxOccIndexedMapOfShape::getShape(size_t i) const
{
    if (i >= size())
        throw Standard_OutOfRange("HxOccIndexedMapOfShape::getShape");
    // FindKey counts from 1, hence i + 1.
    return m_shapes.FindKey(static_cast<int>(i + 1));
}

void HxOccIndexedMapOfShape::show(size_t i)
{
    // Positions past the end are ignored rather than raising.
    if (i < m_visibility.size())
        m_visibility[i] = true;
}

void HxOccIndexedMapOfShape::hide(size_t i)
{
    if (i < m_visibility.size())
        m_visibility[i] = false;
}

void HxOccIndexedMapOfShape::show(const TopoDS_Shape& shape)
{
    show(getIndex(shape));
}

void HxOccIndexedMapOfShape::hide(const TopoDS_Shape& shape)
{
    hide(getIndex(shape));
}

void HxOccIndexedMapOfShape::showAll()
{
    std::fill(m_visibility.begin(), m_visibility.end(), true);
}

void HxOccIndexedMapOfShape::hideAll()
{
    std::fill(m_visibility.begin(), m_visibility.end(), false);
}

bool HxOccIndexedMapOfShape::isVisible(size_t i) const
{
    // A position out of range counts as hidden.
    return i < m_visibility.size() && m_visibility[i];
}

bool HxOccIndexedMapOfShape::isVisible(const TopoDS_Shape& shape) const
{
    return isVisible(getIndex(shape));
}
