#pragma once

#include "BvApplicationManager.h"
#include "BvDataPanePreset.h"
#include "BvDocumentContents.h"
#include "BvDocumentData.h"
#include "BvProductBuildCache.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QTest>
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

// The manager's build cache makes no builders here (so it builds nothing and reports nothing): the
// tables are checked on their own, and fast.
class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qRegisterMetaType<size_t>("size_t"); // for the spies on the document's row signals
        buildNothing();
        resetDocument();
    }
    void TearDown() override
    {
        buildNothing();
        resetDocument();
        BvApplicationManager::instance().productBuildCache()->setBuilderCreation({});
    }
    static void buildNothing()
    {
        BvApplicationManager::instance().productBuildCache()->setBuilderCreation(
            [](BvProductType::Value) { return boost::shared_ptr<BvProductBuilder>(); });
    }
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

// Shows widget as the active window, as a person would have it in front of them.
inline bool showActive(QWidget* widget)
{
    widget->show();
    QApplication::setActiveWindow(widget);
    return QTest::qWaitForWindowActive(widget);
}

// A task page over the reset document, shown and active; no document is open afterwards.
template <typename Page> class PageFixture : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        m_page = std::make_unique<Page>();
        m_page->resize(1200, 700);
        ASSERT_TRUE(showActive(m_page.get()));
    }
    void TearDown() override
    {
        m_page.reset();
        BvApplicationManager::instance().closeDocument(true);
        DocumentTest::TearDown();
    }
    // The page's widget of that object name; a missing one fails the test.
    template <typename Widget> Widget* child(const char* name) const
    {
        auto* widget = m_page->template findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    std::unique_ptr<Page> m_page;
};

// The Geometry page.
using PageTest = PageFixture<BvDataPanePreset>;

// The open editor of a view: closed editors wait hidden for their deletion.
template <typename Editor> Editor* openEditor(QWidget* viewport)
{
    for (Editor* editor : viewport->findChildren<Editor*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// A tester watching model for the lifetime of the returned object.
inline std::unique_ptr<QAbstractItemModelTester> watch(QAbstractItemModel* model)
{
    return std::make_unique<QAbstractItemModelTester>(
        model, QAbstractItemModelTester::FailureReportingMode::Warning);
}
} // namespace VantrelUiTest
