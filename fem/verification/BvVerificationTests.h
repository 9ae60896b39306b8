#pragma once

// The built-in verification tests of the analysis engine, run from the debug dialog on the GUI
// thread. Each builds its own small model, solves it, writes its report with the closed-form
// references to standard output and keeps nothing; some also write a CSV file to a private
// temporary file or hand a plot script to the Python launcher (which never waits for the plot).

// One three-node cantilever beam with a tip load against the Timoshenko deflection.
void UnitTest_BeamCantilever();
// A two-element cantilever under self-weight: tip deflection and section forces at five stations.
void UnitTest_BeamCantileverSelfWeight();
// A simply supported beam under self-weight: midspan moment under refinement, sign checks, CSV.
void UnitTest_BeamSimplySupported();
// A plane-strain cantilever of six-node triangles with an end load against the Timoshenko beam.
void UnitTest_TriangleCantilever();
// One six-node interface between a fixed and a displaced edge against the linear interface law.
void UnitTest_InterfaceElement();
// The Mohr-Coulomb contact law through normal and shear cycles, backward Euler and IMPL-EX.
void UnitTest_ContactMaterial();
// Two stacked beams switched on in two stages: the displacement state the upper beam takes over.
void UnitTest_StagedColumn();
