/*
 * Tests the update check against the fixture's loopback server. A parameterized table maps each
 * server answer to the check's outcome and reported info. Further parameterized tests cover bodies
 * that never end and transport failures. Single tests cover the request itself, a second start,
 * the send delay, destruction with the parent and redirects. Each test sets routes on the
 * fixture's server and runs a check through runCheck() or BvUpdateCheck::start(). It then checks
 * the outcome, the server's recorded requests and connection counts, and the update dialogs under
 * the window.
 */
#include "BvUpdateCheck.h"
#include "BvUpdateDialog.h"
#include "BvUpdateServerFixture.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace
{
using Outcome = BvUpdateCheck::Outcome;

// A JSON object of exactly `size` bytes announcing 1.0.1: the version, then padding in an ignored key.
QByteArray answerOfSize(int size)
{
    // The head is 26 bytes and the tail 2, so the padding is size minus 28. For example, 262144
    // gives 262116 'x' characters; a size below 28 cannot be built.
    const QByteArray head = "{\"Version\":\"1.0.1\",\"Pad\":\"";
    const QByteArray tail = "\"}";
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}

// The name becomes the test name. The body is a function, so each case builds its answer when the
// test runs.
struct AnswerCase
{
    const char* name;
    int status;
    std::function<QByteArray()> body;
    Outcome outcome;
    QString version;     // the info's version
    QString downloadUrl; // the info's download address
};

class UpdateCheckAnswerTest : public BvUpdateServerFixture, public ::testing::WithParamInterface<AnswerCase>
{
};

QByteArray bodyOf(const char* text)
{
    return QByteArray(text);
}
} // namespace

// The application runs 1.0.0 (fixture); versions compare segment by segment, a longer one with equal
// leading segments being greater, and one that does not start with a number never claims an update.
TEST_P(UpdateCheckAnswerTest, outcomeAndInfoFollowTheAnswer)
{
    const AnswerCase& c = GetParam();
    // Installs a fixed route at the fixture's answer path.
    answerWith(c.status, c.body());
    const Result result = runCheck();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.info.version, c.version);
    // An empty string gives an empty QUrl, so a dropped download address compares equal to it.
    EXPECT_EQ(result.info.downloadUrl, QUrl(c.downloadUrl));
    // Only a newer version opens the update dialog, owned by the check's parent.
    EXPECT_EQ(window->findChildren<BvUpdateDialog*>().size(),
              c.outcome == BvUpdateCheck::NewVersionAvailable ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateCheckAnswerTest,
    ::testing::Values(
        AnswerCase{"newerPatch", 200, [] { return updateAnswer("1.0.1"); },
                   BvUpdateCheck::NewVersionAvailable, "1.0.1", ""},
        AnswerCase{"sameVersion", 200, [] { return updateAnswer("1.0.0"); }, BvUpdateCheck::UpToDate, "1.0.0",
                   ""},
        AnswerCase{"moreSegments", 200, [] { return updateAnswer("1.0.0.0"); },
                   BvUpdateCheck::NewVersionAvailable, "1.0.0.0", ""},
        AnswerCase{"fewerSegments", 200, [] { return updateAnswer("1.0"); }, BvUpdateCheck::UpToDate, "1.0",
                   ""},
        AnswerCase{"leadingLetter", 200, [] { return updateAnswer("v1.2"); }, BvUpdateCheck::UpToDate, "v1.2",
                   ""},
        AnswerCase{"blanksAround", 200, [] { return updateAnswer(" 1.0.1 "); },
                   BvUpdateCheck::NewVersionAvailable, "1.0.1", ""},
        AnswerCase{"versionMissing", 200, [] { return bodyOf("{\"Label\":\"Spring\"}"); },
                   BvUpdateCheck::BadAnswer, "", ""},
        AnswerCase{"versionEmpty", 200, [] { return updateAnswer("  "); }, BvUpdateCheck::BadAnswer, "", ""},
        AnswerCase{"versionNumber", 200, [] { return bodyOf("{\"Version\":2}"); }, BvUpdateCheck::BadAnswer,
                   "", ""},
        AnswerCase{"array", 200, [] { return bodyOf("[]"); }, BvUpdateCheck::BadAnswer, "", ""},
        AnswerCase{"notJson", 200, [] { return bodyOf("not json"); }, BvUpdateCheck::BadAnswer, "", ""},
        AnswerCase{"notFound", 404, [] { return updateAnswer("1.0.1"); }, BvUpdateCheck::NoAnswer, "", ""},
        AnswerCase{"serverError", 500, [] { return updateAnswer("1.0.1"); }, BvUpdateCheck::NoAnswer, "", ""},
        AnswerCase{"largestAnswer", 200, [] { return answerOfSize(262144); },
                   BvUpdateCheck::NewVersionAvailable, "1.0.1", ""},
        AnswerCase{"oneByteTooLarge", 200, [] { return answerOfSize(262145); }, BvUpdateCheck::BadAnswer, "",
                   ""},
        AnswerCase{"httpsDownloadKept", 200,
                   [] { return updateAnswer("1.0.1", "https://example.invalid/get"); },
                   BvUpdateCheck::NewVersionAvailable, "1.0.1", "https://example.invalid/get"},
        // A download page over plain http could be swapped on its way: never offered.
        AnswerCase{"httpDownloadDropped", 200,
                   [] { return updateAnswer("1.0.1", "http://example.invalid/get"); },
                   BvUpdateCheck::NewVersionAvailable, "1.0.1", ""},
        AnswerCase{"ftpDownloadDropped", 200,
                   [] { return updateAnswer("1.0.1", "ftp://example.invalid/get"); },
                   BvUpdateCheck::NewVersionAvailable, "1.0.1", ""},
        AnswerCase{"relativeDownloadDropped", 200, [] { return updateAnswer("1.0.1", "get/latest"); },
                   BvUpdateCheck::NewVersionAvailable, "1.0.1", ""},
        AnswerCase{"scriptDownloadDropped", 200, [] { return updateAnswer("1.0.1", "javascript:alert(1)"); },
                   BvUpdateCheck::NewVersionAvailable, "1.0.1", ""}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

namespace
{
// A plain fixture name for the TEST_F tests below.
class UpdateCheckTest : public BvUpdateServerFixture
{
};

struct BodyCase
{
    const char* name;
    BvTestHttpServer::Body kind;
};

class UpdateCheckEndlessTest : public BvUpdateServerFixture, public ::testing::WithParamInterface<BodyCase>
{
};
} // namespace

// The body is bounded while it arrives: an answer that never ends, plain or as a gzip bomb that Qt
// inflates on the fly, is cut off as too large instead of filling memory until the time-out (which
// would end in NoAnswer).
TEST_P(UpdateCheckEndlessTest, isRefusedAsTooLarge)
{
    // The route carries no body of its own; the endless kind makes the server generate one.
    server->setRoute(answerPath, {200, QByteArray(), GetParam().kind, QByteArray()});
    const Result result = runCheck();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.outcome, BvUpdateCheck::BadAnswer);
    // The client hung up long before the server's own bound of 64 MiB.
    EXPECT_EQ(server->completedEndlessBodies(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bodies, UpdateCheckEndlessTest,
                         ::testing::Values(BodyCase{"endless", BvTestHttpServer::Body::Endless},
                                           BodyCase{"endlessGzip", BvTestHttpServer::Body::EndlessGzip}),
                         [](const ::testing::TestParamInfo<BodyCase>& info)
                         { return std::string(info.param.name); });

TEST_F(UpdateCheckTest, sendsOneGetWithTheAgreedHeaders)
{
    answerWith(200, updateAnswer("1.0.0"));
    ASSERT_TRUE(runCheck().finished);
    // Exactly one request and one connection: the check neither retries nor opens a second
    // connection.
    ASSERT_EQ(server->requests().size(), 1u);
    const BvTestHttpServer::Request& request = server->requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, answerPath);
    EXPECT_EQ(request.headers.value("accept"), "application/json");
    // The test main names the application; the fixture sets the version.
    EXPECT_EQ(request.headers.value("user-agent"), "VantrelTests/1.0.0");
    EXPECT_EQ(server->connectionCount(), 1);
}

TEST_F(UpdateCheckTest, secondStartWhilePendingDoesNothing)
{
    answerWith(200, updateAnswer("1.0.0"));
    BvUpdateCheck* first = BvUpdateCheck::start(window.get(), 0);
    ASSERT_NE(first, nullptr);
    // While the first check is alive, a second start returns null instead of sending another
    // request.
    EXPECT_EQ(BvUpdateCheck::start(window.get(), 0), nullptr);
    QSignalSpy spy(first, &BvUpdateCheck::checkFinished);
    // Waits five times the time-out, as runCheck does, so a hung check fails instead of blocking.
    ASSERT_TRUE(spy.wait(timeoutMs * 5));
    EXPECT_EQ(server->connectionCount(), 1);
    EXPECT_EQ(server->requests().size(), 1u);
    // Once the finished check is deleted, a new one may start.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(BvUpdateCheck::start(window.get(), 0), nullptr);
}

TEST_F(UpdateCheckTest, nothingLeavesBeforeTheSendDelay)
{
    BvUpdateEndpoint endpoint = BvUpdateEndpoint::current();
    // With a 60-second delay, 200 ms of waiting must leave the server untouched.
    endpoint.sendDelayMs = 60000;
    BvUpdateEndpoint::setCurrent(endpoint);
    ASSERT_NE(BvUpdateCheck::start(window.get(), 0), nullptr);
    QTest::qWait(200);
    EXPECT_EQ(server->connectionCount(), 0);
}

TEST_F(UpdateCheckTest, destroyedWithItsParentFirstEmitsNothing)
{
    // A silent route keeps the check pending when its parent goes away.
    server->setRoute(answerPath, {200, QByteArray(), BvTestHttpServer::Body::Silent, QByteArray()});
    QPointer<BvUpdateCheck> check = BvUpdateCheck::start(window.get(), 0);
    ASSERT_FALSE(check.isNull());
    QSignalSpy spy(check.data(), &BvUpdateCheck::checkFinished);
    // Waits until the server has the request, so the check is in the middle of its exchange.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server->requests().size() == 1; }, timeoutMs));
    // Deleting the window deletes the check as its child, and the QPointer turns null.
    window.reset();
    EXPECT_TRUE(check.isNull());
    // Lets queued events run, so a late emission would still be caught by the spy.
    QTest::qWait(50);
    EXPECT_EQ(spy.count(), 0);
    // A new start succeeds, so the deleted check no longer blocks the next one.
    window = std::make_unique<QWidget>();
    EXPECT_NE(BvUpdateCheck::start(window.get(), 0), nullptr);
}

// Certificates are always verified against the trusted store and the host name; a server that never
// answers is given up at the time-out.
class UpdateCheckTransportTest : public BvUpdateServerFixture,
                                 public ::testing::WithParamInterface<const char*>
{
};

TEST_P(UpdateCheckTransportTest, givesNoAnswer)
{
    const std::string name = GetParam();
    // The untrusted case serves the other certificate while only the trusted one is a CA, so
    // verification fails. The other-name case trusts both, but the other certificate does not name
    // 127.0.0.1. The never-answers case keeps the trusted server from SetUp.
    if (name == "untrustedCertificate")
        serveWith(other, {trusted.certificate});
    else if (name == "certificateForAnotherName")
        serveWith(other, {trusted.certificate, other.certificate});
    else
        ASSERT_EQ(name, "serverNeverAnswers");
    // The certificate cases get a valid newer answer, so NoAnswer can come only from the
    // transport.
    server->setRoute(answerPath, {200, name == "serverNeverAnswers" ? QByteArray() : updateAnswer("1.0.1"),
                                  name == "serverNeverAnswers" ? BvTestHttpServer::Body::Silent
                                                               : BvTestHttpServer::Body::Fixed,
                                  QByteArray()});
    const Result result = runCheck();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.outcome, BvUpdateCheck::NoAnswer);
    EXPECT_TRUE(window->findChildren<BvUpdateDialog*>().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Transport, UpdateCheckTransportTest,
                         ::testing::Values("untrustedCertificate", "certificateForAnotherName",
                                           "serverNeverAnswers"),
                         [](const ::testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });

TEST_F(UpdateCheckTest, followsARedirectToHttps)
{
    const QByteArray moved = "https://127.0.0.1:" + QByteArray::number(server->serverPort()) + "/moved.json";
    server->setRoute(answerPath, {302, QByteArray(), BvTestHttpServer::Body::Fixed, moved});
    server->setRoute("/moved.json",
                     {200, updateAnswer("1.0.0"), BvTestHttpServer::Body::Fixed, QByteArray()});
    const Result result = runCheck();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.outcome, BvUpdateCheck::UpToDate);
    // The first request is the original path and the second the redirect target.
    ASSERT_EQ(server->requests().size(), 2u);
    EXPECT_EQ(server->requests()[1].path, "/moved.json");
}

TEST_F(UpdateCheckTest, refusesARedirectToPlainHttp)
{
    // Built without a certificate, this second server speaks plain http.
    BvTestHttpServer plain;
    ASSERT_TRUE(plain.isListening());
    plain.setRoute("/moved.json", {200, updateAnswer("1.0.1"), BvTestHttpServer::Body::Fixed, QByteArray()});
    const QByteArray moved = "http://127.0.0.1:" + QByteArray::number(plain.serverPort()) + "/moved.json";
    server->setRoute(answerPath, {302, QByteArray(), BvTestHttpServer::Body::Fixed, moved});
    const Result result = runCheck();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.outcome, BvUpdateCheck::NoAnswer);
    // A short wait gives a connection that started late the time to be counted.
    QTest::qWait(20);
    // No connection at all: the plain http target is refused before it is contacted.
    EXPECT_EQ(plain.connectionCount(), 0);
}
