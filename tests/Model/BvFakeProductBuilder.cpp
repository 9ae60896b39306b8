/*
 * Implements the scripted fake builder. fail() turns a Failure value into a throw, and creation()
 * returns a factory that records each fake it makes in the shared script. behaviour() looks up
 * this builder's row entry, and setParameters and build throw or correct according to it.
 * setParameters must run before extents and build, since both read the stored row;
 * slopeAnchorPoints answers only after build.
 */
#include "BvFakeProductBuilder.h"

#include "BvException.h"
#include "BvMesherDomain.h"
#include "BvProductBuilderPrivate.h"
#include "BvTestBlock.h"
#include "HxShape.h"

#include <Standard_Failure.hxx>
#include <boost/make_shared.hpp>
#include <stdexcept>

namespace
{

// None and Incomplete reach the default and return without throwing.
void fail(BvFakeProductBuilder::Failure failure)
{
    switch (failure)
    {
    case BvFakeProductBuilder::Failure::Bv:
        throw BvException("fake failure", "BvFakeProductBuilder.cpp", 7, "fake");
    case BvFakeProductBuilder::Failure::Occ:
        throw Standard_Failure("fake failure");
    case BvFakeProductBuilder::Failure::Std:
        throw std::runtime_error("fake failure");
    case BvFakeProductBuilder::Failure::Other:
        throw 42;
    default:
        return;
    }
}

} // namespace

// The rows are in the order the builders were made, not the order in which build ran.
std::vector<int> BvFakeProductBuilder::Script::builtRows() const
{
    std::vector<int> rows;
    for (const boost::shared_ptr<BvFakeProductBuilder>& b : made)
        if (b->built)
            rows.push_back(b->index);
    return rows;
}

BvFakeProductBuilder::BvFakeProductBuilder(const boost::shared_ptr<Script>& script)
    : BvProductBuilder(boost::make_shared<BvProductBuilderPrivate>()), m_script(script)
{
}

std::function<boost::shared_ptr<BvProductBuilder>(BvProductType::Value)>
BvFakeProductBuilder::creation(const boost::shared_ptr<Script>& script)
{
    // The product type is ignored, and every call appends a new fake to made.
    return [script](BvProductType::Value)
    {
        auto b = boost::make_shared<BvFakeProductBuilder>(script);
        script->made.push_back(b);
        return boost::shared_ptr<BvProductBuilder>(b);
    };
}

// With the script gone or no entry for index, the default Behaviour builds normally.
BvFakeProductBuilder::Behaviour BvFakeProductBuilder::behaviour() const
{
    const boost::shared_ptr<Script> script = m_script.lock();
    if (!script)
        return Behaviour();
    const auto it = script->rows.find(index);
    return it == script->rows.end() ? Behaviour() : it->second;
}

const QString& BvFakeProductBuilder::displayName() const
{
    static const QString name("Fake");
    return name;
}

const QStringList& BvFakeProductBuilder::configurationCodes() const
{
    static const QStringList codes;
    return codes;
}

void BvFakeProductBuilder::setMeshSizes(double fineMeshSize, double soilMeshSize)
{
    d->fineMeshSize = fineMeshSize;
    d->soilMeshSize = soilMeshSize;
}

// The row is stored first, so extents sees it even when this throws. When a correction applies, it
// throws a BvException and the parameters failure is never reached.
void BvFakeProductBuilder::setParameters(const BvProductData& row)
{
    d->row = row;
    d->corrected = false;
    const Behaviour b = behaviour();
    if (b.correct)
    {
        BvProductData corrected = row;
        b.correct(corrected);
        if (b.sticky || corrected != row)
        {
            d->row = corrected;
            d->corrected = true;
            fail(Failure::Bv);
        }
    }
    fail(b.parameters);
}

bool BvFakeProductBuilder::parametersCorrected() const
{
    return d->corrected;
}

// For example, soil_width_left 3, soil_width_right 2, level_y 0 and soil_height 1 give a soil
// block from -4 to 3 and from 0 to 3.
void BvFakeProductBuilder::extents(double& soilLeft, double& soilRight, double& bottom, double& top,
                                   double& structureLeft, double& structureRight) const
{
    soilLeft = -1.0 - d->row.soil_width_left;
    soilRight = 1.0 + d->row.soil_width_right;
    bottom = d->row.level_y;
    top = d->row.level_y + 2.0 + d->row.soil_height;
    structureLeft = -1.0;
    structureRight = 1.0;
}

void BvFakeProductBuilder::build()
{
    const Behaviour b = behaviour();
    // Throwing before the domain is made leaves built false, so builtRows skips this builder.
    fail(b.build);
    double sL, sR, bottom, top, stL, stR;
    extents(sL, sR, bottom, top, stL, stR);
    m_domain = BvTestBlock::make(sL, sR, bottom, top, b.cellsX, b.cellsY, true);
    // Incomplete passes through fail() without throwing, and then the interfaces are dropped.
    if (b.build == Failure::Incomplete)
        m_domain->cohesiveQuadraticElements.clear();
    m_shapes = {boost::make_shared<HxShape>()};
    built = true;
}

void BvFakeProductBuilder::setOffset(double x, double y)
{
    // Counts calls so that tests can check how often the offset was set.
    ++setOffsetCalls;
    d->offsetX = x;
    d->offsetY = y;
}

void BvFakeProductBuilder::offset(double& x, double& y) const
{
    x = d->offsetX;
    y = d->offsetY;
}

bool BvFakeProductBuilder::slopeAnchorPoints(double& x1, double& y1, double& x2, double& y2) const
{
    // False before build or when the row's anchors are switched off; otherwise the structure's
    // bottom corners, shifted by the offset.
    if (!built || !behaviour().anchors)
        return false;
    x1 = d->offsetX - 1.0;
    x2 = d->offsetX + 1.0;
    y1 = y2 = d->offsetY + d->row.level_y;
    return true;
}
