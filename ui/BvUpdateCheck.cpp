/*
 * Runs one update request. start() creates the check, records it as the running one and schedules
 * sendRequest() after the endpoint's delay. sendRequest() sends the GET, starts the time-out and
 * wires readyRead to the size guard and finished to onReplyFinished(). onReplyFinished() sorts the
 * reply into a size, network or HTTP failure, or hands the body to parseAnswer(). Every path ends
 * in finish(), which emits the outcome, may open the dialog and schedules deletion.
 */
#include "BvUpdateCheck.h"

#include "BvUpdateDialog.h"
#include "BvUpdateEndpoint.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QVersionNumber>

namespace
{
// A guarded pointer to the live check. Qt nulls it when the check is destroyed, which is what lets
// start() create the next one.
QPointer<BvUpdateCheck>& runningCheck()
{
    static QPointer<BvUpdateCheck> check;
    return check;
}

// The string value of `key`, or an empty string when it is missing or not a string.
QString stringValue(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}
} // namespace

BvUpdateCheck::BvUpdateCheck(QWidget* parent, int mode)
    : QObject(parent), m_parent(parent), m_mode(mode),
      m_networkAccessManager(new QNetworkAccessManager(this)), m_timeoutTimer(new QTimer(this))
{
    m_timeoutTimer->setSingleShot(true);
    connect(m_timeoutTimer, &QTimer::timeout, this,
            [this]
            {
                // Aborting makes the reply finish with an error, so a time-out ends in
                // onReplyFinished() as NoAnswer.
                if (m_reply)
                    m_reply->abort();
            });
}

BvUpdateCheck::~BvUpdateCheck() = default;

BvUpdateCheck* BvUpdateCheck::start(QWidget* parent, int mode)
{
    // A second call while a check is alive does nothing and returns null.
    if (runningCheck())
        return nullptr;
    qRegisterMetaType<BvUpdateCheck::Outcome>();
    qRegisterMetaType<BvUpdateInfo>();
    auto* check = new BvUpdateCheck(parent, mode);
    runningCheck() = check;
    // The check is the timer's context, so if it is destroyed first, with its parent, no request
    // is sent.
    QTimer::singleShot(BvUpdateEndpoint::current().sendDelayMs, check, &BvUpdateCheck::sendRequest);
    return check;
}

bool BvUpdateCheck::isWebUrl(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

void BvUpdateCheck::sendRequest()
{
    const BvUpdateEndpoint endpoint = BvUpdateEndpoint::current();
    QUrl url(QStringLiteral("https://%1/vantrel/update/latest.json").arg(endpoint.host), QUrl::TolerantMode);
    if (endpoint.port >= 0)
        url.setPort(endpoint.port);

    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("%1/%2").arg(QCoreApplication::applicationName(),
                                                  QCoreApplication::applicationVersion()));
    // Every check goes to the network: no cached answer is used and none is stored.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    m_reply = m_networkAccessManager->get(request);
    // The body is bounded while it arrives: the reply would otherwise hold all of it until it finishes.
    // The read buffer makes Qt stop taking data from the connection at twice the largest answer, and
    // the check aborts as soon as more than the largest answer is there.
    m_reply->setReadBufferSize(2 * maxAnswerBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &BvUpdateCheck::onReplyReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &BvUpdateCheck::onReplyFinished);
    m_timeoutTimer->start(endpoint.timeoutMs);
}

void BvUpdateCheck::onReplyReadyRead()
{
    // The flag keeps a later readyRead from aborting a second time.
    if (m_reply && !m_answerTooLarge && m_reply->bytesAvailable() > maxAnswerBytes)
    {
        m_answerTooLarge = true;
        m_reply->abort();
    }
}

void BvUpdateCheck::onReplyFinished()
{
    // Stopped first so the time-out cannot abort a reply that has already finished.
    m_timeoutTimer->stop();
    if (m_finished)
        return;
    if (!m_reply)
    {
        finish(NoAnswer, BvUpdateInfo());
        return;
    }

    const QNetworkReply::NetworkError error = m_reply->error();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted reply is closed and has no body to read.
    const QByteArray body = m_reply->isOpen() ? m_reply->read(maxAnswerBytes) : QByteArray();
    const QString errorText = m_reply->errorString();
    // deleteLater, because this runs inside the reply's own finished signal.
    m_reply->deleteLater();
    m_reply = nullptr;

    // Checked before the error, since the abort also sets an error and the answer would otherwise
    // be reported as NoAnswer.
    if (m_answerTooLarge)
    {
        qDebug().noquote() << "[Update] answer is larger than" << maxAnswerBytes << "bytes";
        finish(BadAnswer, BvUpdateInfo());
        return;
    }
    // Any status other than 200, such as 204 or 404, counts as no answer even when the transfer
    // itself succeeded.
    if (error != QNetworkReply::NoError || status != 200)
    {
        qDebug().noquote() << "[Update] no answer: http" << status << errorText;
        finish(NoAnswer, BvUpdateInfo());
        return;
    }
    parseAnswer(body);
}

void BvUpdateCheck::parseAnswer(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
    {
        qDebug().noquote() << "[Update] answer is not a JSON object";
        finish(BadAnswer, BvUpdateInfo());
        return;
    }

    const QJsonObject answer = document.object();
    BvUpdateInfo info;
    info.version = stringValue(answer, QStringLiteral("Version")).trimmed();
    info.label = stringValue(answer, QStringLiteral("Label")).trimmed();
    info.description = stringValue(answer, QStringLiteral("Description"));
    const QUrl downloadUrl(stringValue(answer, QStringLiteral("DownloadUrl")), QUrl::TolerantMode);
    if (isWebUrl(downloadUrl))
        info.downloadUrl = downloadUrl;

    if (info.version.isEmpty())
    {
        qDebug().noquote() << "[Update] answer carries no version";
        finish(BadAnswer, info);
        return;
    }

    // A version that does not parse on either side never claims an update.
    const QVersionNumber offered = QVersionNumber::fromString(info.version);
    const QVersionNumber running =
        QVersionNumber::fromString(QCoreApplication::applicationVersion().trimmed());
    const bool newer =
        !offered.isNull() && !running.isNull() && QVersionNumber::compare(offered, running) > 0;
    finish(newer ? NewVersionAvailable : UpToDate, info);
}

void BvUpdateCheck::finish(Outcome outcome, const BvUpdateInfo& info)
{
    // Set before anything else so that a later finished signal returns early instead of reporting
    // twice.
    m_finished = true;
    emit checkFinished(outcome, info);
    if (outcome == NewVersionAvailable)
    {
        // When the window is gone the parent is null, and the dialog becomes a top-level window.
        auto* dialog = new BvUpdateDialog(m_parent.data());
        dialog->setWindowTitle(BvUpdateDialog::tr("Update"));
        BvUpdateDialog::buildUi(dialog, info);
        dialog->show();
    }
    // Once the deletion runs, runningCheck() becomes null and start() may run again.
    deleteLater();
}
