/*
 * Builds the single registry that maps each product type to one builder, then hands out either
 * that shared builder or a freshly made one. The constructor fills the registry with
 * createBuilder's switch for every integer from C_70 to HPA_200. getBuilder looks types up in the
 * registry. firstTypeOfProfile walks it in key order.
 */
#include "BvProductBuilderFactory.h"

#include "BvException.h"
#include "BvProductBuilder_A_200.h"
#include "BvProductBuilder_C_100.h"
#include "BvProductBuilder_C_200.h"
#include "BvProductBuilder_C_70.h"
#include "BvProductBuilder_E_100.h"
#include "BvProductBuilder_E_200.h"
#include "BvProductBuilder_HPA_200.h"
#include "BvProductBuilder_HPE_200.h"
#include "BvProductBuilder_LPA_200.h"
#include "BvProductBuilder_RA_200.h"
#include "BvProductBuilder_R_100.h"
#include "BvProductBuilder_R_200.h"
#include "BvProductBuilder_TC_200.h"
#include "BvProductBuilder_TR_200.h"

#include <boost/make_shared.hpp>

BvProductBuilderFactory& BvProductBuilderFactory::instance()
{
    // A function-local static is constructed on the first call to instance(), and C++11 makes that
    // initialisation thread-safe; every later call returns the same object.
    static BvProductBuilderFactory factory;
    return factory;
}

BvProductBuilderFactory::BvProductBuilderFactory()
{
    // The loop visits every integer between C_70 and HPA_200 inclusive. Any value in that range
    // with no case in createBuilder throws here, so instance() itself fails. A type added outside
    // the range is never registered unless the bounds change.
    for (int type = BvProductType::C_70; type <= BvProductType::HPA_200; ++type)
    {
        const auto value = static_cast<BvProductType::Value>(type);
        // Each key occurs once in the loop, so emplace always inserts; the registry ends with one
        // entry per visited type.
        m_registry.emplace(value, createBuilder(value));
    }
}

boost::shared_ptr<BvProductBuilder> BvProductBuilderFactory::createBuilder(BvProductType::Value type) const
{
    // There is no default label, so the compiler can warn about an unlisted enumerator; a value
    // with no case, such as an out-of-range cast integer, leaves the switch and reaches the throw.
    switch (type)
    {
    case BvProductType::C_70:
        return boost::make_shared<BvProductBuilder_C_70>();
    case BvProductType::C_100:
        return boost::make_shared<BvProductBuilder_C_100>();
    case BvProductType::C_200:
        return boost::make_shared<BvProductBuilder_C_200>();
    case BvProductType::E_100:
        return boost::make_shared<BvProductBuilder_E_100>();
    case BvProductType::E_200:
        return boost::make_shared<BvProductBuilder_E_200>();
    case BvProductType::R_100:
        return boost::make_shared<BvProductBuilder_R_100>();
    case BvProductType::R_200:
        return boost::make_shared<BvProductBuilder_R_200>();
    case BvProductType::RA_200:
        return boost::make_shared<BvProductBuilder_RA_200>();
    case BvProductType::TC_200:
        return boost::make_shared<BvProductBuilder_TC_200>();
    case BvProductType::TR_200:
        return boost::make_shared<BvProductBuilder_TR_200>();
    case BvProductType::A_200:
        return boost::make_shared<BvProductBuilder_A_200>();
    case BvProductType::HPE_200:
        return boost::make_shared<BvProductBuilder_HPE_200>();
    case BvProductType::LPA_200:
        return boost::make_shared<BvProductBuilder_LPA_200>();
    case BvProductType::HPA_200:
        return boost::make_shared<BvProductBuilder_HPA_200>();
    }
    throw BvException("BvProductBuilderFactory::createBuilder: Unknown product type", __FILE__, __LINE__,
                      "createBuilder");
}

boost::shared_ptr<BvProductBuilder> BvProductBuilderFactory::getBuilder(BvProductType::Value type) const
{
    // Only the registry built at construction is searched; no builder is created on a miss.
    const auto found = m_registry.find(type);
    if (found == m_registry.end())
        throw BvException("BvProductBuilderFactory::getBuilder: Unknown product type", __FILE__, __LINE__,
                          "getBuilder");
    // Every caller gets the same builder object, so any state one caller sets on it is seen by
    // all.
    return found->second;
}

int BvProductBuilderFactory::firstTypeOfProfile(int profile) const
{
    // std::map iterates in ascending key order, so the lowest type whose builder reports the
    // profile wins.
    for (const auto& [type, builder] : m_registry)
        if (builder->profileType() == profile)
            return type;
    return -1;
}
