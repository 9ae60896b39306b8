#pragma once

#include "BvUpdateInfo.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One check for a newer release: a short-lived object that sends one GET over https to the update
// server (BvUpdateEndpoint), waits for the answer or the time-out, reports one outcome, opens the update
// dialog when a newer version exists and deletes itself. At most one check is alive in the process.
// The answer is untrusted: its size is bounded while it arrives and every value is type-checked.
class BvUpdateCheck : public QObject
{
    Q_OBJECT

public:
    enum Outcome
    {
        NewVersionAvailable = 0,
        UpToDate = 1,
        NoAnswer = 2,  // network or TLS error, time-out, HTTP status other than 200, m_reply gone
        BadAnswer = 3, // not a JSON object, no version, or larger than maxAnswerBytes
    };
    Q_ENUM(Outcome)

    // The largest answer body read; a larger one is aborted as soon as it passes this size.
    static constexpr qint64 maxAnswerBytes = 262144;

    ~BvUpdateCheck() override;

    // Creates and arms a check owned by `parent` (may be null), whose request leaves after the endpoint's
    // send delay; `mode` is kept (the program passes 0: no message box for any outcome). Returns null,
    // doing nothing, while another check is alive. GUI thread only.
    static BvUpdateCheck* start(QWidget* parent, int mode);

    // True for a valid absolute https address with a host: the only kind of download link offered,
    // since a plain http link could be replaced on its way.
    static bool isWebUrl(const QUrl& url);

signals:
    // Emitted once, just before the check schedules its own deletion; not at all when the check is
    // destroyed with its parent first.
    void checkFinished(BvUpdateCheck::Outcome outcome, BvUpdateInfo info);

private slots:
    void onReplyFinished();

private:
    BvUpdateCheck(QWidget* parent, int mode);
    void sendRequest();
    void onReplyReadyRead();
    void parseAnswer(const QByteArray& body);
    void finish(Outcome outcome, const BvUpdateInfo& info);

    QPointer<QWidget> m_parent;
    int m_mode = 0;
    QNetworkAccessManager* m_networkAccessManager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer* m_timeoutTimer = nullptr;
    bool m_answerTooLarge = false;
    bool m_finished = false;
};
