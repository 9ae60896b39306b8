#pragma once

// One vertex of a display shape: position, normal and texture coordinates, eight doubles laid out
// contiguously so that a vertex list can be uploaded to the GPU as it is. Some shapes keep a colour
// in the normal triple (see HxMaterial's per-vertex colour switches) or marks in u.
struct HxVertex
{
    HxVertex() = default;
    HxVertex(double x, double y, double z, double nx = 0.0, double ny = 0.0, double nz = 0.0, double u = 0.0,
             double v = 0.0)
        : x(x), y(y), z(z), nx(nx), ny(ny), nz(nz), u(u), v(v)
    {
    }

    bool operator==(const HxVertex& o) const
    {
        return x == o.x && y == o.y && z == o.z && nx == o.nx && ny == o.ny && nz == o.nz && u == o.u &&
               v == o.v;
    }
    bool operator!=(const HxVertex& o) const { return !(*this == o); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double nx = 0.0;
    double ny = 0.0;
    double nz = 0.0;
    double u = 0.0;
    double v = 0.0;
};

static_assert(sizeof(HxVertex) == 8 * sizeof(double), "HxVertex must stay eight packed doubles");
