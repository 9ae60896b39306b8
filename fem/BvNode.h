#pragma once

#include "BvIndexedObject.h"

#include <array>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

class BvMesh;

// A point of the analysis model with its table of six degrees of freedom. The solver marks the
// dofs that active objects use and numbers them into the model's global vectors.
class BvNode : public BvIndexedObject
{
public:
    // Degree-of-freedom ids; the plane model uses Ux, Uy and Rz only.
    enum DofId
    {
        Ux = 0,
        Uy = 1,
        Uz = 2,
        Rx = 3,
        Ry = 4,
        Rz = 5,
        DofCount = 6
    };

    struct Dof
    {
        bool active = false;
        // Index into the model's U, R, dU and global stiffness; meaningful only while active.
        int equation = 0;
    };

    // xyz in metres. The node keeps only a weak reference to the model.
    BvNode(int id, const double xyz[3], const boost::shared_ptr<BvMesh>& mesh);
    ~BvNode() override;

    boost::weak_ptr<BvMesh> mesh;
    double x;
    double y;
    double z;
    std::array<Dof, DofCount> dofs;
    // Activation stage copied from the meshed domain.
    int stage = 0;
};
