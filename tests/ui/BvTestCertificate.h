#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// A self-signed certificate with its key, made by the openssl program for the loopback servers of the
// update-check tests. Nothing of it is checked in: each run makes its own in a temporary folder.
struct BvTestCertificate
{
    QSslCertificate certificate;
    QSslKey key;

    // Makes a P-256 certificate valid for one day for `commonName` and the subject alternative names
    // `altNames` (such as "DNS:localhost,IP:127.0.0.1") in `folder`, files named after `stem`. On
    // failure both members are null and `error` says why.
    static BvTestCertificate generate(const QString& folder, const QString& stem, const QString& commonName,
                                      const QString& altNames, QString* error);
};
