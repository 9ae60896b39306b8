#include "BvProductBuilderCommon.h"

#include "BvException.h"
#include "BvPresetCatalog.h"
#include "BvProductBuilderPrivate.h"
#include "HxShape.h"

#include <Eigen/Core>
#include <boost/make_shared.hpp>
#include <string>

BvProductBuilderCommon::BvProductBuilderCommon(const char* className, const char* catalogueName,
                                               const boost::shared_ptr<BvProductBuilderPrivate>& data)
    : BvProductBuilder(data), m_className(className), m_catalogueName(catalogueName)
{
}

BvProductBuilderCommon::BvProductBuilderCommon(const char* className, const char* catalogueName)
    : BvProductBuilderCommon(className, catalogueName, boost::make_shared<BvProductBuilderPrivate>())
{
}

const QStringList& BvProductBuilderCommon::configurationCodes() const
{
    return BvPresetCatalog::get(m_catalogueName, m_className)->codes();
}

BvProductBuilderVRepContainer BvProductBuilderCommon::visualShapes() const
{
    BvProductBuilderVRepContainer shapes(d->structureShapes);
    shapes.insert(shapes.end(), d->footingShapes.begin(), d->footingShapes.end());
    shapes.insert(shapes.end(), d->soilShapes.begin(), d->soilShapes.end());
    return shapes;
}

void BvProductBuilderCommon::setMeshSizes(double fineMeshSize, double soilMeshSize)
{
    d->fineMeshSize = fineMeshSize;
    d->soilMeshSize = soilMeshSize;
}

bool BvProductBuilderCommon::parametersCorrected() const
{
    return d->corrected;
}

BvProductBuilderPrivate* BvProductBuilderCommon::privateData()
{
    return d.get();
}

void BvProductBuilderCommon::setOffset(double x, double y)
{
    const double dx = x - d->offsetX;
    const double dy = y - d->offsetY;
    d->offsetX = x;
    d->offsetY = y;
    if (dx == 0.0 && dy == 0.0)
        return;
    Eigen::Matrix4d move = Eigen::Matrix4d::Identity();
    move(0, 3) = dx;
    move(1, 3) = dy;
    for (const auto* list : {&d->structureShapes, &d->footingShapes, &d->soilShapes})
        for (const boost::shared_ptr<HxShape>& shape : *list)
            if (shape)
                shape->transform(move);
}

void BvProductBuilderCommon::offset(double& x, double& y) const
{
    x = d->offsetX;
    y = d->offsetY;
}

boost::shared_ptr<BvMesherDomain> BvProductBuilderCommon::mesherDomain() const
{
    return d->mesherDomain;
}

bool BvProductBuilderCommon::slopeAnchorPoints(double&, double&, double&, double&) const
{
    return false;
}

void BvProductBuilderCommon::build()
{
    notAvailable("build");
}

void BvProductBuilderCommon::setParameters(const BvProductData&)
{
    notAvailable("setParameters");
}

void BvProductBuilderCommon::extents(double&, double&, double&, double&, double&, double&) const
{
    notAvailable("extents");
}

void BvProductBuilderCommon::notAvailable(const char* operation) const
{
    throw BvException(std::string(m_className) + "::" + operation + ": not available yet", __FILE__, __LINE__,
                      operation);
}
