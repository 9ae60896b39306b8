/*
 * Sets up each update-check test with a TLS server on the loopback address and an endpoint that
 * points at it. Two certificates are generated once per process. Each test saves the default SSL
 * configuration and the application version, sets version 1.0.0, and serves with the trusted
 * certificate as the only CA. serveWith() can swap in another server and trust list, and
 * runCheck() starts one check and waits for its finished signal. TearDown() undoes these steps and
 * points the endpoint back at the refused port.
 */
#include "BvUpdateServerFixture.h"

#include "BvUiTestSeams.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

// Static, so the generated certificates and their folder are shared by every test using the
// fixture.
BvTestCertificate BvUpdateServerFixture::trusted;
BvTestCertificate BvUpdateServerFixture::other;
std::unique_ptr<QTemporaryDir> BvUpdateServerFixture::certificateFolder;

void BvUpdateServerFixture::SetUpTestSuite()
{
    // Certificates are generated only once; later suites reuse them.
    if (!trusted.certificate.isNull())
        return;
    certificateFolder = std::make_unique<QTemporaryDir>();
    QString error;
    // The IP entry lets the trusted certificate match the endpoint host 127.0.0.1.
    trusted = BvTestCertificate::generate(certificateFolder->path(), "trusted", "localhost",
                                          "DNS:localhost,IP:127.0.0.1", &error);
    // The second certificate is made only if the first succeeded. A failure is reported here, and
    // the asserts in SetUp() then stop each test.
    if (error.isEmpty())
        other = BvTestCertificate::generate(certificateFolder->path(), "other", "other.invalid",
                                            "DNS:other.invalid", &error);
    if (!error.isEmpty())
        ADD_FAILURE() << error.toStdString();
}

void BvUpdateServerFixture::SetUp()
{
    ASSERT_FALSE(trusted.certificate.isNull());
    ASSERT_FALSE(other.certificate.isNull());
    // Saved before serveWith() changes the default, so TearDown() can restore it.
    m_previousSsl = QSslConfiguration::defaultConfiguration();
    m_previousVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("1.0.0");
    window = std::make_unique<QWidget>();
    serveWith(trusted, {trusted.certificate});
}

void BvUpdateServerFixture::TearDown()
{
    window.reset(); // takes a pending check and any update dialog with it
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The server goes after the window and its deferred deletes, once no check can still use it.
    server.reset();
    BvUpdateEndpoint::setCurrent(BvUiTest::refusedEndpoint());
    QSslConfiguration::setDefaultConfiguration(m_previousSsl);
    QCoreApplication::setApplicationVersion(m_previousVersion);
}

void BvUpdateServerFixture::serveWith(const BvTestCertificate& certificate,
                                      const QList<QSslCertificate>& trust)
{
    server = std::make_unique<BvTestHttpServer>(certificate.certificate, certificate.key);
    ASSERT_TRUE(server->isListening());
    // Starts from the saved configuration and replaces only the CAs, so trust lists from earlier
    // serveWith() calls do not pile up.
    QSslConfiguration ssl = m_previousSsl;
    ssl.setCaCertificates(trust);
    QSslConfiguration::setDefaultConfiguration(ssl);

    // A fresh endpoint: only host, port and the fixture's delays are set; the rest keeps its
    // defaults.
    BvUpdateEndpoint endpoint;
    endpoint.host = QStringLiteral("127.0.0.1");
    endpoint.port = server->serverPort();
    endpoint.sendDelayMs = sendDelayMs;
    endpoint.timeoutMs = timeoutMs;
    BvUpdateEndpoint::setCurrent(endpoint);
}

void BvUpdateServerFixture::answerWith(int status, const QByteArray& body)
{
    server->setRoute(answerPath, {status, body, BvTestHttpServer::Body::Fixed, QByteArray()});
}

BvUpdateServerFixture::Result BvUpdateServerFixture::runCheck()
{
    Result result;
    BvUpdateCheck* check = BvUpdateCheck::start(window.get(), 0);
    // start() returns null while another check is alive.
    if (!check)
    {
        ADD_FAILURE() << "another check is alive";
        return result;
    }
    QSignalSpy spy(check, &BvUpdateCheck::checkFinished);
    // Ends well after the time-out, so a check that never finishes fails here instead of hanging.
    if (!spy.wait(timeoutMs * 5))
    {
        ADD_FAILURE() << "the check did not finish";
        return result;
    }
    result.finished = true;
    // The first signal argument is the outcome and the second is the info.
    result.outcome = spy.at(0).at(0).value<BvUpdateCheck::Outcome>();
    result.info = spy.at(0).at(1).value<BvUpdateInfo>();
    // Deletes the finished check, so the next start() in the same test can succeed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

QByteArray updateAnswer(const QString& version, const QString& downloadUrl)
{
    // For example, updateAnswer("1.0.1") gives {"Version":"1.0.1"}. DownloadUrl is added only when
    // it is non-empty.
    QJsonObject answer{{"Version", version}};
    if (!downloadUrl.isEmpty())
        answer.insert("DownloadUrl", downloadUrl);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}
