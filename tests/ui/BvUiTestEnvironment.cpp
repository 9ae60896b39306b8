#include "BvUiTestSeams.h"

#include "OvUrlOpener.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace
{
BvUpdateEndpoint& installedEndpoint()
{
    static BvUpdateEndpoint endpoint;
    return endpoint;
}

// For the whole run, no test (start-up and main-window tests included) contacts a host or starts a
// browser, mail client or viewer.
class BvUiTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // A port that was free a moment ago: connections to it are refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        BvUpdateEndpoint endpoint = BvUpdateEndpoint::buildDefault();
        endpoint.host = QStringLiteral("127.0.0.1");
        endpoint.port = probe.serverPort();
        probe.close();
        installedEndpoint() = endpoint;
        BvUpdateEndpoint::setCurrent(endpoint);

        OvUrlOpener::setOpener(
            [](const QUrl& url)
            {
                BvUiTest::opener().urls.push_back(url);
                return BvUiTest::opener().answer;
            });
    }
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new BvUiTestEnvironment);
} // namespace

BvUiTest::RecordingOpener& BvUiTest::opener()
{
    static RecordingOpener opener;
    return opener;
}

BvUpdateEndpoint BvUiTest::refusedEndpoint()
{
    return installedEndpoint();
}
