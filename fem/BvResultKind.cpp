/*
 * Serves fixed component tables for each result kind as Qt item lists, built lazily per thread and
 * cached by kind. components holds the static tables, makeItems turns one into (id, text) pairs
 * with or without a unit suffix, and items keeps two caches, one for names and one for labels,
 * indexed through listIndex. The public functions return references into these caches or into
 * per-thread translated tables. resultDisplayFactor scales stored values for display.
 */
#include "BvResultKind.h"

#include <QObject>

namespace
{
// (id, short name, unit) of every component, by kind, in the order offered to the user.
struct Component
{
    int id;
    const char* name;
    const char* unit;
};

const std::vector<Component>& components(int kind)
{
    static const std::vector<Component> none;
    // Both displacement kinds use this table.
    static const std::vector<Component> displacement{
        {0, "Ux", "m"}, {1, "Uy", "m"}, {2, "Uz", "m"}, {3, "|U|", "m"}};
    static const std::vector<Component> beamForces{{0, "N", "N/m"}, {1, "M", "N*m/m"}, {2, "V", "N/m"}};
    // List order and ids differ here: the entry offered first reads column 2.
    static const std::vector<Component> beamStress{{2, "Max Abs Stress", "N/mm^2"},
                                                   {0, "Top Stress (Extrados)", "N/mm^2"},
                                                   {1, "Bottom Stress (Intrados)", "N/mm^2"}};
    static const std::vector<Component> stress{{0, "Sxx", "N/mm^2"},
                                               {1, "Syy", "N/mm^2"},
                                               {2, "Szz", "N/mm^2"},
                                               {3, "Sxy", "N/mm^2"},
                                               {4, "Syz", "N/mm^2"},
                                               {5, "Sxz", "N/mm^2"},
                                               {6, "Principal Max", "N/mm^2"},
                                               {7, "Principal Mid", "N/mm^2"},
                                               {8, "Principal Min", "N/mm^2"},
                                               {9, "Pressure", "N/mm^2"},
                                               {10, "J2", "(N/mm^2)^2"},
                                               {11, "Von Mises", "N/mm^2"},
                                               {12, "Octahedral Shear", "N/mm^2"},
                                               {13, "Tresca", "N/mm^2"}};
    // The normal component is offered first although its id is 1.
    static const std::vector<Component> traction{{1, "Sn", "N/m^2"}, {0, "St", "N/m^2"}};
    // The envelope, id 7, comes first; the other entries follow in id order.
    static const std::vector<Component> usage{
        {7, "Envelope (max)", "-"},    {0, "SLE stress (V1)", "-"},
        {1, "Buckling (V2)", "-"},     {2, "Plastic hinge 6.61 (V3)", "-"},
        {3, "Bolt bending (V4)", "-"}, {4, "Bolt tension (V5)", "-"},
        {5, "Bolt shear (V6)", "-"},   {6, "Bolt N-V interaction (V7)", "-"}};
    static const std::vector<Component> plastic{{0, "Plastic Flag", "-"}, {1, "RMap Iterations", "-"}};
    // Returns references to function-local statics, which stay valid for the rest of the program.
    switch (kind)
    {
    case BvResultDisplacement:
    case BvResultRelativeDisplacement:
        return displacement;
    case BvResultBeamForces:
        return beamForces;
    case BvResultBeamStress:
        return beamStress;
    case BvResultStress:
        return stress;
    case BvResultInterfaceTraction:
        return traction;
    case BvResultUsageFactor:
        return usage;
    case BvResultPlasticStatus:
        return plastic;
    default:
        return none;
    }
}

// Kinds 0 and 1 share one list object; every other kind has its own, and unknown kinds the empty one.
int listIndex(int kind)
{
    // Both displacement kinds share one table, so the relative kind is sent to slot 0.
    if (kind == BvResultRelativeDisplacement)
        return BvResultDisplacement;
    // Any kind outside 0..7 goes to slot 8, which holds the empty list.
    return kind >= 0 && kind <= BvResultPlasticStatus ? kind : BvResultPlasticStatus + 1;
}

BvResultItemList makeItems(int kind, bool withUnit)
{
    BvResultItemList items;
    for (const Component& c : components(kind))
    {
        QString text = QString::fromUtf8(c.name);
        if (withUnit)
            text += QStringLiteral(" [") + QString::fromUtf8(c.unit) + QStringLiteral("]");
        items.emplace_back(c.id, text);
    }
    return items;
}

const BvResultItemList& items(int kind, bool withUnit)
{
    // Nine slots, kinds 0 to 7 plus slot 8 for unknown kinds; thread_local, so no locking is
    // needed.
    thread_local std::vector<BvResultItemList> names(BvResultPlasticStatus + 2);
    thread_local std::vector<BvResultItemList> labels(BvResultPlasticStatus + 2);
    // Separate flags mark a slot as built, because an empty list cannot tell built from unbuilt
    // for the unknown-kind slot.
    thread_local std::vector<bool> namesBuilt(BvResultPlasticStatus + 2, false);
    thread_local std::vector<bool> labelsBuilt(BvResultPlasticStatus + 2, false);
    const std::size_t index = static_cast<std::size_t>(listIndex(kind));
    std::vector<BvResultItemList>& lists = withUnit ? labels : names;
    std::vector<bool>& built = withUnit ? labelsBuilt : namesBuilt;
    if (!built[index])
    {
        // Built from the kind, not the slot; kind 1 yields the same displacement table that slot 0
        // holds.
        lists[index] = makeItems(kind, withUnit);
        built[index] = true;
    }
    return lists[index];
}
} // namespace

const BvResultItemList& resultKindNames()
{
    // Translated on the thread's first call; the pairs are in kind-id order.
    thread_local const BvResultItemList names{
        {BvResultDisplacement, QObject::tr("Displacement")},
        {BvResultRelativeDisplacement, QObject::tr("Relative Displacement")},
        {BvResultBeamForces, QObject::tr("Beam Forces")},
        {BvResultBeamStress, QObject::tr("Beam Stress")},
        {BvResultStress, QObject::tr("Stress")},
        {BvResultInterfaceTraction, QObject::tr("Interface Traction")},
        {BvResultUsageFactor, QObject::tr("Usage Factor")},
        {BvResultPlasticStatus, QObject::tr("Plastic Status")}};
    return names;
}

const std::vector<QString>& resultKindDescriptions()
{
    // The order must follow the enum values, because callers index this vector by kind id.
    thread_local const std::vector<QString> descriptions{
        QObject::tr("Nodal displacement vector"),
        QObject::tr("Nodal displacement vector relative to the start of the current stage"),
        QObject::tr("Beam axial, bending and shear forces (local frame, per unit out-of-plane width)"),
        QObject::tr("Extreme-fibre normal stress of the corrugated section"),
        QObject::tr("Stress tensor"),
        QObject::tr("Interface traction components in the local interface frame"),
        QObject::tr(
            "Demand/capacity ratio of the culvert verifications (steel sheet + bolted seams); must be "
            "< 1.0"),
        QObject::tr("Plastic status for nonlinear soil materials")};
    return descriptions;
}

const BvResultItemList& resultComponentNames(int kind)
{
    return items(kind, false);
}

const BvResultItemList& resultComponentLabels(int kind)
{
    return items(kind, true);
}

double resultDisplayFactor(int kind, int component)
{
    // Example: a stored 2.5e8 Pa is shown as 250 N/mm^2.
    if (kind == BvResultBeamStress)
        return 1e-6;
    if (kind == BvResultStress)
        return component == 10 ? 1e-12 : 1e-6;
    // Other kinds, beam forces included, are shown as stored.
    return 1.0;
}
