#pragma once

#include "BvProductType.h"

#include <boost/shared_ptr.hpp>
#include <map>

class BvProductBuilder;

// Hands out product builders: a fresh one per call for the build cache, or the one shared builder
// of each type for type-wide questions (profile, display name, codes). The process-wide registry
// holds one builder of each of the fourteen types in ascending type order.
class BvProductBuilderFactory
{
public:
    using Registry = std::map<BvProductType::Value, boost::shared_ptr<BvProductBuilder>>;

    // The process-wide factory, built on first call (thread-safe) and destroyed at exit.
    static BvProductBuilderFactory& instance();

    // A new builder of the class of type, owned by the caller alone. A type outside 0 to 13 raises
    // BvException "BvProductBuilderFactory::createBuilder: Unknown product type".
    boost::shared_ptr<BvProductBuilder> createBuilder(BvProductType::Value type) const;
    // The registry's builder of type, shared by every caller (its row state belongs to whoever
    // called setParameters last). A type not in the registry raises BvException
    // "BvProductBuilderFactory::getBuilder: Unknown product type".
    boost::shared_ptr<BvProductBuilder> getBuilder(BvProductType::Value type) const;

    // The registry, for walks in ascending type order.
    const Registry& registry() const { return m_registry; }

    // The first type, in ascending order, whose builder has the given profile (BvProfileType); -1 when
    // no builder has it. "K100" gives C_100.
    int firstTypeOfProfile(int profile) const;

private:
    BvProductBuilderFactory();
    BvProductBuilderFactory(const BvProductBuilderFactory&) = delete;
    BvProductBuilderFactory& operator=(const BvProductBuilderFactory&) = delete;

    Registry m_registry;
};
