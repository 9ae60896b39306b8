#pragma once

#include <cstddef>
#include <string>

// Keeps the loads of the document on the model's ground surface, whose load positions run over
// [0, surfaceWidth] from the left end of the model (surfaceWidth is +infinity while no surface is
// known), and says in the user's words where a load had to move.
class BvLoadPlacement
{
public:
    BvLoadPlacement() = delete;

    // The centre of a wheel moved the least so that its whole window [x - width/2, x + width/2] lies
    // on the surface; the surface's middle for a wheel at least as wide as the surface.
    static double wheelCentre(double x, double width, double surfaceWidth);
    // A point of the distributed-load profile (or a generated wheel's centre) kept on the surface.
    static double profilePoint(double x, double surfaceWidth);

    // What the user is told when wheel `number` (counted from 1) of the given width moved from x to
    // moved.
    static std::string wheelMoved(std::size_t number, double x, double width, double moved,
                                  double surfaceWidth);
    // The same for point `number` of the distributed-load profile.
    static std::string profilePointMoved(std::size_t number, double x, double moved, double surfaceWidth);
};
