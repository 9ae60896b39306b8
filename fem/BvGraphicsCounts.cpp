/*
 * Adds and compares the per-buffer primitive counts field by field, so the display can total
 * element counts and check them against what was written.
 */
#include "BvGraphicsCounts.h"

BvGraphicsCounts& BvGraphicsCounts::operator+=(const BvGraphicsCounts& other)
{
    points += other.points;
    edgeVertices += other.edgeVertices;
    edgeIndices += other.edgeIndices;
    meshEdgeVertices += other.meshEdgeVertices;
    meshEdgeIndices += other.meshEdgeIndices;
    faceVertices += other.faceVertices;
    faceTriangles += other.faceTriangles;
    return *this;
}

// Equal only when all seven counts match, points included.
bool BvGraphicsCounts::operator==(const BvGraphicsCounts& other) const
{
    return points == other.points && edgeVertices == other.edgeVertices && edgeIndices == other.edgeIndices &&
           meshEdgeVertices == other.meshEdgeVertices && meshEdgeIndices == other.meshEdgeIndices &&
           faceVertices == other.faceVertices && faceTriangles == other.faceTriangles;
}
