/*
 * Keeps one builder slot per product row of a document and rebuilds a range of rows on a
 * zero-delay timer. Each document change only widens the pending range, so one event-loop pass
 * leads to one rebuild. rebuild recomputes the running x over the rows before the range, builds
 * the rows in the range and moves the rows after it. It then derives the merged domain, skyline,
 * top layers, stages, loads and shapes from all slots and emits buildCompleted. Build errors and
 * parameter corrections reach the document through further zero-delay timers bound to the cache,
 * so they arrive after the rebuild has returned.
 */
#include "BvProductBuildCache.h"

#include "BvDocumentData.h"
#include "BvException.h"
#include "BvGuardedCall.h"
#include "BvMesherDomain.h"
#include "BvParameterCorrection.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "BvProductBuilderPrivate.h"
#include "BvProductDomainCheck.h"

#include <QTimer>
#include <algorithm>
#include <iostream>

namespace
{

// The last row index of a range over n rows; 0 when there is none.
std::size_t lastRow(std::size_t n)
{
    // For n of 1 or more this is n - 1; returning 0 for n = 0 avoids the size_t wrap of 0 - 1.
    return n == 0 ? 0 : n - 1;
}

// Moves b to the running x (the product of row 0 keeps its own coordinates) and advances x past
// its soil block, so neighbouring soil blocks touch. A freshly built product at x = 0 is not moved.
void placeAt(BvProductBuilder& b, std::size_t k, double& x, bool evenAtZero)
{
    double sL, sR, bottom, top, stL, stR;
    b.extents(sL, sR, bottom, top, stL, stR);
    // Only rows after the first shift by sL. With sL = -2, sR = 5 and x = 4, the offset becomes 6
    // and x becomes 11.
    if (k > 0)
        x -= sL;
    // A kept builder may still carry an earlier offset, so re-placing passes evenAtZero to write
    // even an offset of 0.
    if (evenAtZero || x != 0.0)
        b.setOffset(x, 0.0);
    x += sR;
}

} // namespace

BvProductBuildCache::BvProductBuildCache(BvDocumentData* document, QObject* parent)
    : QObject(parent), m_document(document), m_creation(factoryCreation())
{
    connect(document, &BvDocumentData::productDataChanged, this, &BvProductBuildCache::onProductDataChanged);
    connect(document, &BvDocumentData::productDataCountChanged, this,
            &BvProductBuildCache::onProductDataCountChanged);
    connect(document, &BvDocumentData::numLayersChanged, this, &BvProductBuildCache::onNumLayersChanged);
    connect(document, &BvDocumentData::meshSizesChanged, this, &BvProductBuildCache::onMeshSizesChanged);
    // Top-layer changes rebuild every row.
    connect(document, &BvDocumentData::topLayerCountChanged, this,
            [this]() { scheduleRebuild(0, lastRow(productCount())); });
    connect(document, &BvDocumentData::topLayerMaterialChanged, this,
            [this]() { scheduleRebuild(0, lastRow(productCount())); });
    document->setPlacementSource(this);
}

BvProductBuildCache::~BvProductBuildCache()
{
    // m_document is a QPointer and is null once the document is gone. The cache unregisters only
    // if it is still the registered placement source.
    if (m_document && m_document->placementSource() == this)
        m_document->setPlacementSource(nullptr);
}

BvProductBuildCache::BuilderCreation BvProductBuildCache::factoryCreation()
{
    return [](BvProductType::Value type) { return BvProductBuilderFactory::instance().createBuilder(type); };
}

void BvProductBuildCache::setBuilderCreation(BuilderCreation creation)
{
    m_creation = creation ? std::move(creation) : factoryCreation();
}

std::size_t BvProductBuildCache::builderCount() const
{
    return m_builders.size();
}

boost::shared_ptr<BvProductBuilder> BvProductBuildCache::builder(std::size_t index) const
{
    // The caller receives a shared copy, so the builder outlives a later reset of its slot.
    return index < m_builders.size() ? m_builders[index] : boost::shared_ptr<BvProductBuilder>();
}

boost::shared_ptr<BvMesherDomain> BvProductBuildCache::mesherDomain() const
{
    return m_mergedDomain;
}

bool BvProductBuildCache::builderOffsetX(std::size_t i, double& x) const
{
    const boost::shared_ptr<BvProductBuilder> b = builder(i);
    if (!b)
        return false;
    double y = 0.0;
    // Only x is reported; y is discarded.
    b->offset(x, y);
    return true;
}

double BvProductBuildCache::firstSkylineX() const
{
    return m_skyline.empty() ? 0.0 : m_skyline.front().first;
}

std::size_t BvProductBuildCache::productCount() const
{
    return m_document ? m_document->products().size() : 0;
}

void BvProductBuildCache::onProductDataChanged(BvProductData pdata)
{
    // A negative index is treated as row 0.
    const std::size_t k = pdata.index < 0 ? 0 : static_cast<std::size_t>(pdata.index);
    scheduleRebuild(k, k);
}

void BvProductBuildCache::onProductDataCountChanged(int)
{
    const std::size_t n = productCount();
    const std::size_t c = m_builders.size();
    // On growth from c = 3 to n = 5, rows 2 to 4 are rebuilt. On shrinking from 4 to 2, only row
    // 1, the new last row, is rebuilt. For n = 0, the range is 0 to 0 and the rebuild builds
    // nothing.
    if (n > c)
        scheduleRebuild(lastRow(c), n - 1);
    else if (n < c)
        scheduleRebuild(lastRow(n), lastRow(n));
}

void BvProductBuildCache::onMeshSizesChanged()
{
    scheduleRebuild(0, lastRow(productCount()));
}

void BvProductBuildCache::onNumLayersChanged(int)
{
    // The builders and the merged domain are kept; only the results derived from them are
    // recomputed.
    buildSkyline();
    assignStages();
    updateLoads();
    updateMeshShapes();
    emit buildCompleted();
}

void BvProductBuildCache::scheduleRebuild(std::size_t first, std::size_t last)
{
    if (m_rebuildPending)
    {
        // The ranges are joined. Pending 2..2 followed by 5..7 becomes 2..7, which also covers
        // rows 3 and 4.
        m_pendingFirst = std::min(m_pendingFirst, first);
        m_pendingLast = std::max(m_pendingLast, last);
        return;
    }
    m_pendingFirst = first;
    m_pendingLast = last;
    m_rebuildPending = true;
    // Bound to the cache: dropped when the cache is destroyed before the event loop runs it.
    QTimer::singleShot(0, this,
                       [this]()
                       {
                           // The flag is cleared before rebuild runs, so a change raised during
                           // the rebuild schedules a new pass instead of being merged into this
                           // one.
                           m_rebuildPending = false;
                           const std::size_t from = m_pendingFirst;
                           const std::size_t to = m_pendingLast;
                           m_pendingFirst = 0;
                           m_pendingLast = 0;
                           rebuild(from, to);
                       });
}

void BvProductBuildCache::rebuild(std::size_t first, std::size_t last)
{
    if (!m_document)
        return;
    const std::size_t d = productCount();
    // resize keeps the existing builders, adds empty slots and drops the slots past the new count.
    m_builders.resize(d);
    // With d = 3, the range 2..7 becomes 2..2. With d = 0, the range becomes 0..0 and the loops
    // below do nothing.
    first = std::min(first, lastRow(d));
    last = std::min(last, lastRow(d));

    // The running x of the placement, reproduced over the products before the range.
    double x = 0.0;
    for (std::size_t j = 0; j < first; ++j)
    {
        // Empty slots add no width, matching the placement, so a failed row leaves no gap.
        if (!m_builders[j])
            continue;
        double sL, sR, bottom, top, stL, stR;
        m_builders[j]->extents(sL, sR, bottom, top, stL, stR);
        if (j > 0)
            x -= sL;
        x += sR;
    }
    for (std::size_t k = first; k <= last && k < d; ++k)
        if (!buildProduct(k, x))
            m_builders[k].reset();

    // Products after the range keep their builders and move to the new running x.
    for (std::size_t i = last + 1; i < d; ++i)
    {
        if (!m_builders[i])
            continue;
        // placed is a copy, so a failed placement leaves x where it was for the next row.
        double placed = x;
        std::string failure;
        // On failure the slot is emptied and its error text is posted.
        if (bvGuardedCall([&]() { placeAt(*m_builders[i], i, placed, true); }, failure))
        {
            x = placed;
            continue;
        }
        m_builders[i].reset();
        postFailure(i, failure);
    }

    // These steps work on every slot, not just the rebuilt range.
    buildMesherDomain();
    buildSkyline();
    buildTopLayers();
    assignStages();
    updateLoads();
    updateMeshShapes();
    updateSurfaceShapes();
    emit buildCompleted();
}

bool BvProductBuildCache::buildProduct(std::size_t k, double& x)
{
    const BvProductData given = m_document->productData(k);
    boost::shared_ptr<BvProductBuilder> b;
    std::string failure;
    if (!bvGuardedCall([&]() { b = m_creation(static_cast<BvProductType::Value>(given.category)); }, failure))
    {
        postFailure(k, failure);
        return false;
    }
    // An empty builder leaves the slot empty without posting any error text.
    if (!b)
        return false;
    // The row index is stored on the builder before setParameters runs.
    b->index = static_cast<int>(k);

    const bool parametrised = bvCaughtCall(
        [&]()
        {
            b->setMeshSizes(m_document->meshSizeFine(), m_document->meshSizeSoil());
            b->setParameters(given);
        },
        failure);
    if (!parametrised)
    {
        // Only a builder that reports corrected parameters and exposes its private row gets the
        // correction written back. Any other failure is logged and shown as the failure text.
        if (b->parametersCorrected() && b->privateData())
            postCorrection(k, failure, given, b->privateData()->row);
        else
        {
            std::cerr << failure;
            postFailure(k, failure);
        }
        return false;
    }

    if (!bvGuardedCall([&]() { b->build(); }, failure))
    {
        postFailure(k, failure);
        return false;
    }
    // The mesher steps report their failures and return normally: a domain without soil, still
    // linear or with dangling references must reach neither the merge nor the analysis.
    if (!BvProductDomainCheck::isComplete(b->mesherDomain().get()))
    {
        failure = "Product " + std::to_string(k + 1) +
                  ": the finite-element mesh is incomplete (see the messages above)";
        std::cerr << failure;
        postFailure(k, failure);
        return false;
    }
    // The running x moves on only when the placement succeeded, so a failure leaves no gap.
    double placed = x;
    if (!bvGuardedCall([&]() { placeAt(*b, k, placed, false); }, failure))
    {
        postFailure(k, failure);
        return false;
    }
    x = placed;
    m_builders[k] = b;
    // The empty text clears an error left from an earlier build of this row.
    postBuildError(k, QString());
    return true;
}

void BvProductBuildCache::postBuildError(std::size_t k, const QString& text)
{
    QTimer::singleShot(0, this,
                       [this, k, text]()
                       {
                           // The document may have been destroyed before the timer fired.
                           if (m_document)
                               m_document->setProductBuildError(k, text);
                       });
}

void BvProductBuildCache::postFailure(std::size_t k, const std::string& text)
{
    postBuildError(k, QString::fromStdString(text));
}

void BvProductBuildCache::postCorrection(std::size_t k, const std::string& text, const BvProductData& given,
                                         const BvProductData& correction)
{
    BvProductData corrected = correction;
    // The index is set to k, so the comparison with given sees only the row's values and the row
    // written back is row k.
    corrected.index = static_cast<int64_t>(k);
    if (corrected == given)
    {
        // A correction that changes nothing: writing it back would repeat this rebuild and this
        // failure for ever.
        std::cerr << text;
        postFailure(k, text);
        return;
    }
    const BvProductData original = given;
    QTimer::singleShot(0, this,
                       [this, k, text, corrected, original]()
                       {
                           // The row may have been removed before the timer fired.
                           if (!m_document || k >= m_document->products().size())
                               return;
                           // A row edited meanwhile is newer than the correction: keep it.
                           if (m_document->productData(k) != original)
                           {
                               m_document->setProductBuildError(k, QString::fromStdString(text));
                               return;
                           }
                           // The report compares the row as typed with the corrected row, so the
                           // warning names the value the user entered.
                           BvParameterCorrection::report(k, original, corrected, text);
                           m_document->setProductData(corrected);
                       });
}
