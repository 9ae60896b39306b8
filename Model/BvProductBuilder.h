#pragma once

#include "BvProductBuilderVRepContainer.h"
#include "BvProfileType.h"

#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>

struct BvMesherDomain;
struct BvProductData;
struct BvProductBuilderPrivate;

// The interface of the fourteen culvert product builders: each turns a product row and its catalogue
// row into the culvert's geometry, display shapes and meshed domain. Builders are made by
// BvProductBuilderFactory and used on the GUI thread only.
class BvProductBuilder
{
public:
    virtual ~BvProductBuilder() = default;
    BvProductBuilder(const BvProductBuilder&) = delete;
    BvProductBuilder& operator=(const BvProductBuilder&) = delete;

    // Type-wide answers, valid on a fresh builder.
    virtual BvProfileType::Value profileType() const = 0;
    virtual const QString& displayName() const = 0;
    // The catalogue's code list: the same object for the whole run, its content replaced when the
    // catalogues are reloaded.
    virtual const QStringList& configurationCodes() const = 0;

    // Builds plates, contour, display shapes and the mesher domain from the parameters; may throw.
    virtual void build() = 0;
    // Copies of the display-shape pointers: structure, footings, soil. Empty before build.
    virtual BvProductBuilderVRepContainer visualShapes() const = 0;
    // Stored for the next build; not checked here.
    virtual void setMeshSizes(double fineMeshSize, double soilMeshSize) = 0;
    // Copies the row, reads its catalogue row and checks both; throws BvException on bad input,
    // after writing a corrected value into the row copy where one exists.
    virtual void setParameters(const BvProductData& row) = 0;
    // The last setParameters wrote a corrected value into the row copy.
    virtual bool parametersCorrected() const = 0;
    // The builder's record (lent; lives as long as the builder); its row is the possibly corrected
    // copy of the product row.
    virtual BvProductBuilderPrivate* privateData() = 0;
    // The product's soil block and structure in its own coordinates (metres); needs setParameters.
    virtual void extents(double& soilLeft, double& soilRight, double& bottom, double& top,
                         double& structureLeft, double& structureRight) const = 0;
    // Stores the product's place in the battery and moves its display shapes there.
    virtual void setOffset(double x, double y) = 0;
    virtual void offset(double& x, double& y) const = 0;
    // The meshed domain in the product's own coordinates; null before build.
    virtual boost::shared_ptr<BvMesherDomain> mesherDomain() const = 0;
    // Where the soil slopes start beside the product, left then right, offset added; false (outputs
    // untouched) before build.
    virtual bool slopeAnchorPoints(double& x1, double& y1, double& x2, double& y2) const = 0;

    // Position of the product row in the document; set by the caller before any other call.
    int index = -1;
    // Catalogue "Rt" / 1000 and "Luce max" (metres), set by setParameters.
    double topRadius = 0.0;
    double span = 0.0;

protected:
    explicit BvProductBuilder(const boost::shared_ptr<BvProductBuilderPrivate>& data) : d(data) {}

    // The builder's record, of the concrete group's own type.
    boost::shared_ptr<BvProductBuilderPrivate> d;
};
