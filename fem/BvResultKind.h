#pragma once

#include <QString>
#include <utility>
#include <vector>

// The catalogue of what can be shown as a result: the result kinds, their components with short
// names and labels with units, and the factor from a stored SI value to the displayed one. The
// component id is the column of the node's block in the step record's field of that kind.
enum BvResultKind
{
    BvResultDisplacement = 0,
    BvResultRelativeDisplacement = 1,
    BvResultBeamForces = 2,
    BvResultBeamStress = 3,
    BvResultStress = 4,
    BvResultInterfaceTraction = 5,
    BvResultUsageFactor = 6,
    BvResultPlasticStatus = 7
};

// (id, text) pairs in the order offered to the user.
using BvResultItemList = std::vector<std::pair<int, QString>>;

// Every list below is built on a thread's first call and kept until that thread ends, so the
// texts are fixed at that call; a returned reference stays valid for the life of the calling thread.

// The eight kinds in id order, translated.
const BvResultItemList& resultKindNames();
// Translated descriptions; index = kind id.
const std::vector<QString>& resultKindDescriptions();
// Component names of a kind; kinds 0 and 1 share one list; an unknown kind gives an empty list.
const BvResultItemList& resultComponentNames(int kind);
// Component labels with units; the same rules as the names.
const BvResultItemList& resultComponentLabels(int kind);
// Stored value times this factor is the displayed value: stresses Pa to N/mm2, J2 to (N/mm2)^2.
double resultDisplayFactor(int kind, int component);
