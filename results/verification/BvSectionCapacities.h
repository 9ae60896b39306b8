#pragma once

// The resistances of one product row that the culvert checks divide by: sheet section, steel,
// buckling chain and bolted seam. SI units, sheet values per metre of culvert length.
struct BvSectionCapacities
{
    bool plasticValid = false;  // Nu could be computed (A > 0 and fy > 0)
    bool bucklingValid = false; // the buckling chain (NcrEl to chi) was completed
    double A = 0.0;             // sheet area [m²/m]
    double I = 0.0;             // second moment of area [m⁴/m]
    double Wel = 0.0;           // elastic section modulus [m³/m]
    double Wpl = 0.0;           // plastic section modulus [m³/m]
    double thickness = 0.0;     // sheet thickness [m]
    double fy = 0.0;            // yield strength [Pa]
    double fu = 0.0;            // tensile strength [Pa]
    double E = 0.0;             // Young's modulus of the steel [Pa]
    double gammaM0 = 1.05;
    double gammaM1 = 1.1;
    double gammaM2 = 1.25;
    double Nu = 0.0;          // squash load (fy/gammaM0)·A [N/m]
    double NcrEl = 0.0;       // elastic critical normal force [N/m]
    double Ncr = 0.0;         // reduced critical force omega·Nu [N/m]
    double omega = 0.0;       // reduction of the critical force
    double chi = 0.0;         // flexural buckling factor, curve c
    double lambdaBar = 0.0;   // relative slenderness
    double shapeFactor = 1.0; // min(1.5, Wpl/Wel); 1 when Wel <= 0
    double topRadius = 0.0;   // top radius R_t of the product [m]
    double coverHeight = 0.0; // soil height plus top layers [m]
    double soilModulus = 0.0; // design soil modulus E_min/gammaMsoil [Pa]
    double gammaMsoil = 0.0;
    double leverArm = 0.0; // bolt lever arm a [m]
    int boltsPerMetre = 0; // bolts per metre of seam
    double fub = 0.0;      // bolt ultimate strength [Pa]
    double Anet = 0.0;     // bolt tensile stress area [m²]
    double boltDiameter = 0.0;
    double alphaB = 0.0;  // bearing factor alpha
    double k1 = 0.0;      // bearing factor k
    double FtRd = 0.0;    // bolt tension resistance [N]
    double MbRd = 0.0;    // seam bending resistance [N·m/m]
    double FvRd = 0.0;    // bolt shear resistance alphaV·fub·Anet/gammaM2 [N]
    double FbRd = 0.0;    // plate bearing resistance per bolt [N]
    double FvRdMin = 0.0; // seam membrane resistance [N/m]
    double alphaV = 0.0;  // shear factor of the bolt class: 0.6 for 8.8, 0.5 for 10.9
};
