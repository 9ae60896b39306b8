#pragma once

#include <string>
#include <utility>
#include <vector>

// Traffic-load schemes. Generic means the user edits the distributed and line loads; every other
// scheme generates them from its railway or road parameters.
namespace BvTrafficLoadScheme
{
enum Value : int
{
    Generic = 0,
    RailwaySW0 = 1,
    RailwaySW2 = 2,
    RailwayLM71 = 3,
    LM1 = 4,
    LM2 = 5
};

// "Generic", "RailwaySW0", "RailwaySW2", "RailwayLM71", "LM1", "LM2"; another value raises.
std::string toString(int value);
// The exact inverse of toString; any other text raises BvException.
int fromString(const std::string& text);

// True for every value but Generic: the loads are generated, not edited.
bool isGenerated(int value);
// Allowed (minimum, maximum) of the railway dynamic factor: phi type 1 (Phi3) 1.0 to 2.0, every
// other type 1.0 to 1.67.
std::pair<double, double> phiRange(int phiType);
// The railway adjustment coefficients alpha offered to the user, ascending. Built once on first
// use (thread-safe) and kept for the life of the process.
const std::vector<double>& railwayAlphaValues();
} // namespace BvTrafficLoadScheme
