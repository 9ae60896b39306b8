#pragma once

#include "BvVerificationCheck.h"

#include <array>

// Everything the checks used at one point: its forces, the capacities of its product and the
// intermediate values, printed by the report's formula blocks. A new record is all zero.
struct BvVerificationDetail
{
    bool sls = false;           // regime of the evaluation
    bool bucklingValid = false; // copied from the capacities
    double N = 0.0;             // axial force, tension positive [N/m]
    double M = 0.0;             // bending moment [N·m/m]
    double sigma = 0.0;         // extreme-fibre stress [Pa]
    double NEd = 0.0;           // compressive demand max(0, -N) [N/m]
    double A = 0.0;
    double Wel = 0.0;
    double Wpl = 0.0;
    double thickness = 0.0;
    double fy = 0.0;
    double fu = 0.0;
    double E = 0.0;
    double gammaM0 = 0.0;
    double gammaM1 = 0.0;
    double gammaM2 = 0.0;
    double sigmaLim = 0.0; // fy/gammaM0 [Pa]
    double Nu = 0.0;
    double Ncr = 0.0;
    double NcrEl = 0.0;
    double omega = 0.0;
    double chi = 0.0;
    double lambdaBar = 0.0;
    double shapeFactor = 0.0;
    double topRadius = 0.0;
    double coverHeight = 0.0;
    double soilModulus = 0.0;
    double gammaMsoil = 0.0;
    double NbRd = 0.0;  // chi·fy·A/gammaM1 of V3; 0 when V3 was not computed [N/m]
    double MplRd = 0.0; // fy·Wpl/gammaM1 of V3; 0 when V3 was not computed [N·m/m]
    double kyy = 0.0;   // interaction factor of V3; 0 when V3 was not computed
    double leverArm = 0.0;
    int boltsPerMetre = 0;
    double fub = 0.0;
    double Anet = 0.0;
    double boltDiameter = 0.0;
    double alphaB = 0.0;
    double k1 = 0.0;
    double FtRd = 0.0;
    double MbRd = 0.0;
    double FvRd = 0.0;
    double FbRd = 0.0;
    double FvRdMin = 0.0;
    double FtEd = 0.0;                                      // bolt tension demand 2|M|/(n·a) [N]
    double FvEd = 0.0;                                      // bolt shear demand |N|/n [N]
    std::array<double, BvVerificationCheck::Count> usage{}; // usage factors by check id
    double alphaV = 0.0;                                    // copied from the capacities
};
