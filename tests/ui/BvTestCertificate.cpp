/*
 * Makes the certificate by running the openssl program as a child process, then reads both PEM
 * files back and parses them with Qt. At each of three failure points (the process, reading the
 * files, parsing them) it returns an empty value and writes the reason to error.
 */
#include "BvTestCertificate.h"

#include <QDir>
#include <QFile>
#include <QProcess>

BvTestCertificate BvTestCertificate::generate(const QString& folder, const QString& stem,
                                              const QString& commonName, const QString& altNames,
                                              QString* error)
{
    const QString certificatePath = QDir(folder).filePath(stem + ".crt");
    const QString keyPath = QDir(folder).filePath(stem + ".key");
    QProcess openssl;
    // Merged channels make readAll below include openssl's error output in the failure message.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // -x509 writes a self-signed certificate instead of a request. -nodes leaves the key
    // unencrypted, so QSslKey can load it without a passphrase. The prime256v1 curve matches the
    // QSsl::Ec type used below.
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                              "-nodes", "-days", "1", "-subj", "/CN=" + commonName, "-addext",
                              "subjectAltName=" + altNames, "-keyout", keyPath, "-out", certificatePath});
    // Waits up to 30 seconds. A timeout, a crash or a nonzero exit code all count as failure; if
    // openssl cannot be started, waitForFinished returns false and errorString gives the reason.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0)
    {
        *error =
            "openssl failed: " + openssl.errorString() + "\n" + QString::fromLocal8Bit(openssl.readAll());
        return BvTestCertificate();
    }
    QFile certificateFile(certificatePath);
    QFile keyFile(keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
    {
        *error = "cannot read what openssl wrote in " + folder;
        return BvTestCertificate();
    }
    // The key is read as an EC PEM key; a parse failure shows up as a null certificate or key.
    BvTestCertificate made{QSslCertificate(certificateFile.readAll(), QSsl::Pem),
                           QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem)};
    if (made.certificate.isNull() || made.key.isNull())
    {
        *error = "Qt cannot load the certificate or key made in " + folder;
        return BvTestCertificate();
    }
    return made;
}
