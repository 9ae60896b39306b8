/*
 * Runs a small HTTP server on the loopback address for tests. Each accepted connection, plain or
 * TLS, gets one reader that gathers bytes until the blank line that ends the request head. The
 * reader then records the parsed request and answers it from the route table. A fixed route writes
 * a complete response and closes the connection, and a silent route never answers. The two endless
 * routes write a header once, then refill the socket with the same chunk each time its write
 * buffers drain, up to a byte bound. Counters of connections and of fully queued endless bodies
 * let tests tell what the client did.
 */
#include "BvTestHttpServer.h"

#include <QSslSocket>
#include <memory>
#include <zlib.h>

namespace
{
// A bound on what an endless body sends, so that a client that never stops reading cannot keep the
// test busy for long.
constexpr qint64 maxEndlessBytes = 64 * 1024 * 1024;

// One raw deflate block that inflates to 1 MiB of zeros and ends on a byte boundary with an empty
// dictionary (full flush), so that copies of it can follow one another in a stream.
QByteArray zeroDeflateBlock()
{
    // The input is 1 MiB of zeros. Negative window bits make raw deflate with no zlib wrapper,
    // which is what may follow the gzip member header written before it.
    const QByteArray zeros(1024 * 1024, '\0');
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // If the compressed block did not fit this room, input would remain and `complete` would be
    // false, so the caller gets an empty array.
    QByteArray out(64 * 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // A full flush ends the output on a byte boundary and resets the dictionary. Since Z_FINISH is
    // not used, no final block is marked, so copies can keep following one another.
    const int result = deflate(&stream, Z_FULL_FLUSH);
    const bool complete = result == Z_OK && stream.avail_in == 0;
    // Keeps only the bytes produced: the buffer size minus the room deflate left unused.
    out.resize(static_cast<int>(out.size() - stream.avail_out));
    deflateEnd(&stream);
    return complete ? out : QByteArray();
}

// What the socket holds that the kernel has not taken yet; with TLS, encrypted bytes are buffered apart.
qint64 unsent(QTcpSocket* socket)
{
    // For a plain QTcpSocket the cast yields null, so only the plaintext buffer counts.
    const auto* ssl = qobject_cast<QSslSocket*>(socket);
    return socket->bytesToWrite() + (ssl ? ssl->encryptedBytesToWrite() : 0);
}

QByteArray statusLine(int status)
{
    // For example, 200 gives "HTTP/1.1 200 OK\r\n" and 404 gives "HTTP/1.1 404 Status\r\n".
    return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Status") + "\r\n";
}
} // namespace

BvTestHttpServer::BvTestHttpServer(const QSslCertificate& certificate, const QSslKey& key)
    : m_certificate(certificate), m_key(key)
{
    // With no port given, the system picks a free one. The result is not checked here; callers
    // check isListening().
    listen(QHostAddress::LocalHost);
}

void BvTestHttpServer::setRoute(const QByteArray& path, const Route& route)
{
    m_routes.insert(path, route);
}

void BvTestHttpServer::incomingConnection(qintptr descriptor)
{
    // Counted before anything else, so a connection that never sends a request still shows in
    // connectionCount().
    ++m_connections;
    // Without a certificate the server speaks plain http.
    if (m_certificate.isNull())
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        serve(socket);
        return;
    }
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    // The server does not ask the client for a certificate.
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    serve(socket);
    // serve() hooks up readyRead before the handshake starts, so decrypted request bytes cannot
    // arrive unobserved.
    socket->startServerEncryption();
}

void BvTestHttpServer::serve(QTcpSocket* socket)
{
    // Shared pointers keep one buffer and one flag per socket alive in the copied lambda after
    // serve() returns.
    auto received = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::readyRead, this,
            [this, socket, received, answered]
            {
                received->append(socket->readAll());
                const int end = received->indexOf("\r\n\r\n");
                // Only the first complete head is answered. Later bytes are still appended but
                // ignored, and any request body is never parsed.
                if (*answered || end < 0)
                    return;
                *answered = true;
                // left(end) drops the blank line, so the head ends with the last header line.
                onRequest(socket, received->left(end));
            });
    // A socket is deleted once the peer disconnects; any that remain go with the server, their
    // parent.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void BvTestHttpServer::onRequest(QTcpSocket* socket, const QByteArray& head)
{
    // Splitting on '\n' leaves a trailing '\r' on each line; trimmed() removes it below.
    const QList<QByteArray> lines = head.split('\n');
    // For example, "GET /a.json HTTP/1.1" gives method "GET" and path "/a.json". value() yields an
    // empty array for a missing part.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request{requestLine.value(0), requestLine.value(1), {}};
    for (int i = 1; i < lines.size(); ++i)
    {
        const int colon = lines[i].indexOf(':');
        // colon > 0 skips lines with no colon and lines that start with one. Names are lowered,
        // and a repeated header keeps its last value because QMap::insert replaces.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    // Recorded before routing, so silent and endless routes also appear in requests().
    m_requests.push_back(request);

    // An unknown path gets a fixed 404 with an empty body.
    const Route route = m_routes.value(request.path, Route{404, QByteArray(), Body::Fixed, QByteArray()});
    switch (route.kind)
    {
    // Nothing is written and the connection stays open until the client gives up.
    case Body::Silent:
        return;
    case Body::Endless:
        // The header opens a JSON string and the chunk of '1' characters continues it without end.
        // There is no Content-Length, so the body neither ends nor becomes valid JSON.
        startEndless(socket,
                     statusLine(200) +
                         "Content-Type: application/json\r\nConnection: close\r\n\r\n{\"Version\":\"",
                     QByteArray(64 * 1024, '1'));
        return;
    case Body::EndlessGzip:
    {
        // gzip member header: magic, deflate, no flags, no time, no extra flags, unknown system.
        static const QByteArray gzipHeader("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
        // The gzip header is followed by endless copies of the deflate block; no gzip trailer ever
        // comes.
        startEndless(
            socket,
            statusLine(200) +
                "Content-Type: application/json\r\nContent-Encoding: gzip\r\nConnection: close\r\n\r\n" +
                gzipHeader,
            zeroDeflateBlock());
        return;
    }
    case Body::Fixed:
        break;
    }
    QByteArray answer = statusLine(route.status) + "Content-Type: application/json\r\nContent-Length: " +
                        QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n";
    if (!route.location.isEmpty())
        answer += "Location: " + route.location + "\r\n";
    socket->write(answer + "\r\n" + route.body);
    // Qt closes only after pending data is written, so the whole answer is sent first.
    socket->disconnectFromHost();
}

void BvTestHttpServer::startEndless(QTcpSocket* socket, const QByteArray& header, const QByteArray& chunk)
{
    // An empty chunk, from a failed deflate setup, would make the pump write nothing forever, so
    // the connection is cut at once.
    if (chunk.isEmpty())
    {
        socket->abort();
        return;
    }
    // Counts chunk bytes only, not the header.
    auto sent = std::make_shared<qint64>(0);
    auto pump = [this, socket, chunk, sent]
    {
        // Stops when the peer is gone, when 1 MiB or more waits unsent, or at the bound. For
        // example, with the 64 KiB chunk and nothing yet taken by the kernel, 16 writes fill the 1
        // MiB before the loop stops.
        while (socket->state() == QAbstractSocket::ConnectedState && unsent(socket) < 1024 * 1024 &&
               *sent < maxEndlessBytes)
        {
            const qint64 written = socket->write(chunk);
            if (written < 0)
                return;
            *sent += written;
        }
        // Queuing the whole bound while still connected means the client never hung up. This is
        // counted, then the connection closes.
        if (*sent >= maxEndlessBytes && socket->state() == QAbstractSocket::ConnectedState)
        {
            ++m_completedEndlessBodies;
            socket->disconnectFromHost();
        }
    };
    // The context object is the socket, so the pump connection ends when the socket is deleted.
    connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    // With TLS, draining encrypted bytes is reported by encryptedBytesWritten, which also refills.
    if (auto* ssl = qobject_cast<QSslSocket*>(socket))
        connect(ssl, &QSslSocket::encryptedBytesWritten, socket, pump);
    socket->write(header);
    // The first pump fills the buffers; after that, the signals drive it.
    pump();
}
