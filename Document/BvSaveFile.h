#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

// The one way the program replaces a file on disk (documents, and later reports, pictures, CSV and
// settings exports): the bytes go to a temporary file in the same folder, which replaces the target
// only once every byte has reached the disk. A save that fails at any point (the folder cannot take
// a new file, the disk is full, the file-size limit is hit, the rename is refused) is reported with
// the reason, leaves the previous file byte for byte as it was and leaves no temporary file behind.
//
// Why not QSaveFile alone: Qt 5.15 keeps writes of up to 16 KiB in its buffer and writes them out
// inside commit(), which then renames the temporary file over the target even when that write
// failed. Here every write goes straight to the file (unbuffered), a short write is retried so the
// system's reason is known, the data is flushed and synced before the rename, and every step's
// result is checked.
class BvSaveFile
{
public:
    // path is the file to create or replace.
    explicit BvSaveFile(const QString& path);
    // A save that was not committed is discarded: its temporary file is removed.
    ~BvSaveFile();
    BvSaveFile(const BvSaveFile&) = delete;
    BvSaveFile& operator=(const BvSaveFile&) = delete;

    // Creates the temporary file beside the target. mode may add QIODevice::Text (line ends of the
    // platform); reading and appending are not possible. False when it cannot be created.
    bool open(QIODevice::OpenMode mode = QIODevice::WriteOnly);
    // Appends size bytes. False when they could not all be written; the save has then failed and
    // every later call fails too.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes and syncs the temporary file, checks it, and only then renames it over the target.
    // False when any of it fails: the temporary file is removed and the target is untouched.
    bool commit();
    // Gives the save up: the temporary file is removed and the target is untouched.
    void cancel();

    // After a failure: "cannot write \"<path>\": <reason>", with the reason the system gave (for
    // example "No space left on device" or "File too large"). Empty while nothing has failed.
    QString errorString() const { return m_error; }
    QString fileName() const { return m_path; }

    // The whole save in one call: open, write every byte, commit. On failure raises
    // std::runtime_error with errorString() as its text.
    static void writeWhole(const QString& path, const char* data, qint64 size,
                           QIODevice::OpenMode mode = QIODevice::WriteOnly);

private:
    bool fail(const QString& reason);

    QString m_path;
    QSaveFile m_file;
    QString m_error;
    bool m_open = false;
};
