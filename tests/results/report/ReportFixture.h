#pragma once

#include "../../Model/BvFakeProductBuilder.h"
#include "../verification/BvVerificationCases.h"
#include "BvApplicationManager.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvProductBuildCache.h"
#include "BvReportGenerator.h"

#include <QCoreApplication>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

// A hand-made analysis of two culverts: product 0 (case A's K200 sheet, R_t 3.0 m, D 6.2 m) holds
// the steel nodes 0 1 2, product 1 (case B's K100 sheet, R_t 2.0 m, D 4.1 m) the nodes 3 4 5;
// nodes 6 and 7 are soil. Three steps (stage k, step k + 1) of a completed analysis; every steel
// node carries case A's point forces N = -250 kN/m, M = 6 kN·m/m unless a test changes them. The
// builders are fakes built through the build cache.
class ReportFixture : public ::testing::Test
{
protected:
    static constexpr int nodeCount = 8;

    void SetUp() override { setUpDocument(BvVerificationCases::caseA()); }

    void setUpDocument(BvDocumentContents contents)
    {
        contents.products = {BvVerificationCases::caseARow(), BvVerificationCases::caseBRow()};
        for (size_t k = 0; k < contents.products.size(); ++k)
            contents.products[k].index = static_cast<int64_t>(k);
        cache.setBuilderCreation(BvFakeProductBuilder::creation(script));
        document.setContents(contents);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        testing::internal::GetCapturedStderr();
        setGeometry(0, 3.0, 6.2);
        setGeometry(1, 2.0, 4.1);

        const double xy[nodeCount][2] = {{3, 0}, {0, 3}, {-3, 0}, {5, 0}, {7, 2}, {9, 0}, {0, -1}, {7, -1}};
        for (int id = 0; id < nodeCount; ++id)
        {
            const double xyz[3] = {xy[id][0], xy[id][1], 0.0};
            mesh->addNode(boost::make_shared<BvNode>(id, xyz, mesh));
        }
        addElement(1, {0, 1, 2}, BvElement::SteelRegion, 0);
        addElement(2, {3, 4, 5}, BvElement::SteelRegion, 1);
        addElement(3, {6, 7, 1}, BvElement::SoilRegion, 0);
        for (int k = 0; k < 3; ++k)
        {
            BvHistoryRecord record;
            record.stage = k;
            record.step = k + 1;
            record.lambda = 0.25 * (k + 1);
            record.beamForces.assign(3 * nodeCount, 0.0);
            record.hasBeamForces.assign(nodeCount, false);
            for (int i = 0; i < 6; ++i)
                setForces(record, i, BvVerificationCases::caseAPoint.N, BvVerificationCases::caseAPoint.M);
            mesh->history.push_back(record);
        }
        mesh->historyComplete = true;
        mesh->historyStageCount = 3;
    }

    void setGeometry(size_t product, double topRadius, double span)
    {
        ASSERT_TRUE(cache.builder(product));
        cache.builder(product)->topRadius = topRadius;
        cache.builder(product)->span = span;
    }

    static void setForces(BvHistoryRecord& record, int node, double N, double M)
    {
        record.beamForces[3 * node] = N;
        record.beamForces[3 * node + 1] = M;
        record.hasBeamForces[node] = true;
    }

    BvHistoryRecord& last() { return mesh->history.back(); }

    void addElement(int id, const std::vector<int>& nodes, int flags, int product)
    {
        std::vector<boost::shared_ptr<BvNode>> list;
        for (int n : nodes)
            list.push_back(mesh->node(n));
        auto element = boost::make_shared<BvElement>(id, list, mesh);
        element->flags = flags;
        element->productIndex = product;
        mesh->addElement(element);
    }

    // Gives the application manager's active document (which must exist, its cache making fakes of
    // this script) this fixture's inputs, builder geometry and analysis.
    void moveIntoManager()
    {
        BvApplicationManager& manager = BvApplicationManager::instance();
        manager.documentData().setContents(document.contents());
        testing::internal::CaptureStderr();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        testing::internal::GetCapturedStderr();
        for (size_t p = 0; p < 2; ++p)
        {
            ASSERT_TRUE(manager.productBuildCache()->builder(p));
            manager.productBuildCache()->builder(p)->topRadius = cache.builder(p)->topRadius;
            manager.productBuildCache()->builder(p)->span = cache.builder(p)->span;
        }
        manager.activeDocument()->model().mesh = mesh;
    }

    BvReportData collect(int step = -1) const
    {
        return BvReportGenerator::collectReportData(step, document, mesh.get(), &cache);
    }

    static const BvReportCheck* findCheck(const BvReportData& data, int id)
    {
        for (const BvReportCheck& c : data.checks)
            if (c.checkId == id)
                return &c;
        return nullptr;
    }

    boost::shared_ptr<BvFakeProductBuilder::Script> script =
        boost::make_shared<BvFakeProductBuilder::Script>();
    BvDocumentData document;
    BvProductBuildCache cache{&document};
    boost::shared_ptr<BvMesh> mesh = BvMesh::create();
};
