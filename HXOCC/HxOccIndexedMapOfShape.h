#pragma once

#include "HXOCCExport.h"

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <cstddef>
#include <vector>

// A stand-alone indexed list of shapes with one visibility bit per entry. Positions count from 0;
// position i is entry i + 1 of the underlying OpenCASCADE map.
class HXOCC_EXPORT HxOccIndexedMapOfShape
{
public:
    HxOccIndexedMapOfShape();
    HxOccIndexedMapOfShape(const HxOccIndexedMapOfShape&);
    HxOccIndexedMapOfShape(HxOccIndexedMapOfShape&&);
    HxOccIndexedMapOfShape& operator=(const HxOccIndexedMapOfShape&);
    HxOccIndexedMapOfShape& operator=(HxOccIndexedMapOfShape&&);
    ~HxOccIndexedMapOfShape();

    // The map becomes a copy of shapes, every entry visible.
    void set(const TopTools_IndexedMapOfShape& shapes);
    size_t size() const;
    // Position of the shape (orientation ignored); size() when absent.
    size_t getIndex(const TopoDS_Shape& shape) const;
    // Raises Standard_OutOfRange for a position at or beyond size().
    const TopoDS_Shape& getShape(size_t i) const;

    void show(size_t i);
    void hide(size_t i);
    void show(const TopoDS_Shape& shape);
    void hide(const TopoDS_Shape& shape);
    void showAll();
    void hideAll();
    bool isVisible(size_t i) const;
    bool isVisible(const TopoDS_Shape& shape) const;

private:
    TopTools_IndexedMapOfShape m_shapes;
    std::vector<bool> m_visibility;
};
