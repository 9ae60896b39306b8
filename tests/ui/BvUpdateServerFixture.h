#pragma once

#include "BvTestCertificate.h"
#include "BvTestHttpServer.h"
#include "BvUpdateCheck.h"
#include "BvUpdateEndpoint.h"

#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// A trusted loopback https server as the update endpoint, with short delays, and the application at
// version 1.0.0. Everything it changes is set back afterwards. The certificates are made once per test
// program: "trusted" for 127.0.0.1 and the test's CA, "other" for another name and not trusted.
class BvUpdateServerFixture : public ::testing::Test
{
public:
    static constexpr const char* answerPath = "/vantrel/update/latest.json";
    static constexpr int sendDelayMs = 10;
    static constexpr int timeoutMs = 2000;

    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // Serves `body` with `status` at the answer path of the trusted server.
    void answerWith(int status, const QByteArray& body);

    // Replaces the trusted server by one with `certificate` and trusts `trusted` only.
    void serveWith(const BvTestCertificate& certificate, const QList<QSslCertificate>& trusted);

    struct Result
    {
        bool finished = false;
        BvUpdateCheck::Outcome outcome = BvUpdateCheck::NoAnswer;
        BvUpdateInfo info;
    };
    // Starts a check owned by window and waits for its outcome.
    Result runCheck();

    static BvTestCertificate trusted;
    static BvTestCertificate other;

    std::unique_ptr<QWidget> window;
    std::unique_ptr<BvTestHttpServer> server;

private:
    static std::unique_ptr<QTemporaryDir> certificateFolder;
    QSslConfiguration m_previousSsl;
    QString m_previousVersion;
};

// An answer with `version` and, when not empty, the download address.
QByteArray updateAnswer(const QString& version, const QString& downloadUrl = QString());
