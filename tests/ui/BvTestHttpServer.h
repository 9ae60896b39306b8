#pragma once

#include <QByteArray>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <vector>

class QTcpSocket;

// A loopback HTTP/1.1 server inside the test process: https with the given certificate and key, or
// plain http without them. It records every request and answers each path from its routes (404 for
// others), one request per connection.
class BvTestHttpServer : public QTcpServer
{
public:
    enum class Body
    {
        Fixed,       // status, headers and the body, then the connection closes
        Endless,     // a body without length that never ends
        EndlessGzip, // a gzip-encoded body of zeros that never ends (each 1 KiB sent inflates to 1 MiB)
        Silent,      // no answer at all
    };

    struct Route
    {
        int status = 200;
        QByteArray body;
        Body kind = Body::Fixed;
        QByteArray location; // the Location header of a redirect
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };

    // Listens on 127.0.0.1 at a free port; TLS when a certificate is given.
    explicit BvTestHttpServer(const QSslCertificate& certificate = QSslCertificate(),
                              const QSslKey& key = QSslKey());

    void setRoute(const QByteArray& path, const Route& route);

    const std::vector<Request>& requests() const { return m_requests; }
    // Connections accepted, whether or not a request followed.
    int connectionCount() const { return m_connections; }
    // Endless bodies sent up to the server's own bound, that is not cut off by the client first.
    int completedEndlessBodies() const { return m_completedEndlessBodies; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void serve(QTcpSocket* socket);
    void onRequest(QTcpSocket* socket, const QByteArray& head);
    void startEndless(QTcpSocket* socket, const QByteArray& header, const QByteArray& chunk);

    QSslCertificate m_certificate;
    QSslKey m_key;
    QMap<QByteArray, Route> m_routes;
    std::vector<Request> m_requests;
    int m_connections = 0;
    int m_completedEndlessBodies = 0;
};
