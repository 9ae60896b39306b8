#pragma once

#include "BvApplicationManager.h"
#include "BvDocumentContents.h"
#include "BvDocumentData.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Fixtures and helpers shared by the table and page tests: the application manager's document reset
// to the defaults around every test, and the model tester with its warnings turned into failures.
namespace VantrelUiTest
{
inline BvDocumentData& documentData()
{
    return BvApplicationManager::instance().documentData();
}

inline void resetDocument()
{
    documentData().setContents(BvDocumentContents());
    QCoreApplication::processEvents();
}

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override { resetDocument(); }
    void TearDown() override { resetDocument(); }
};

// Collects every "qt.modeltest" message while it lives; the tester reports in Warning mode.
class ModelTesterMessages
{
public:
    ModelTesterMessages() : m_previous(qInstallMessageHandler(&ModelTesterMessages::handle)) {}
    ~ModelTesterMessages() { qInstallMessageHandler(m_previous); }
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && QByteArray(context.category).startsWith("qt.modeltest"))
            messages() << message;
    }
    QtMessageHandler m_previous;
};

// A tester watching model for the lifetime of the returned object.
inline std::unique_ptr<QAbstractItemModelTester> watch(QAbstractItemModel* model)
{
    return std::make_unique<QAbstractItemModelTester>(model,
                                                      QAbstractItemModelTester::FailureReportingMode::Warning);
}
} // namespace VantrelUiTest
