/*
 * Default bodies for the material base: a law without history, contact, plastic status or IMPL-EX,
 * whose commit, revert and reset succeed doing nothing and whose error measures read 0.
 */
#include "BvMaterial.h"

BvMaterial::~BvMaterial() = default;

void BvMaterial::setSolverContext(const boost::shared_ptr<BvMesh>&) {}

double BvMaterial::density() const
{
    return 0.0;
}

bool BvMaterial::commit()
{
    return true;
}

bool BvMaterial::revert()
{
    return true;
}

bool BvMaterial::reset()
{
    return true;
}

bool BvMaterial::isContact() const
{
    return false;
}

bool BvMaterial::hasPlasticStatus() const
{
    return false;
}

int BvMaterial::stateCode() const
{
    return 6;
}

int BvMaterial::returnMapIterations() const
{
    return 0;
}

bool BvMaterial::hasYielded() const
{
    return false;
}

int BvMaterial::plasticFlag() const
{
    // Gives only 0 or 1, so a law that reports 2 for a point that is plastic now must override it.
    return hasYielded() ? 1 : 0;
}

bool BvMaterial::isImplex() const
{
    return false;
}

double BvMaterial::implexError() const
{
    return 0.0;
}

double BvMaterial::implexErrorReference() const
{
    return 0.0;
}

void BvMaterial::evaluateImplexError() {}

bool BvMaterial::pressesOpenContact() const
{
    return false;
}
