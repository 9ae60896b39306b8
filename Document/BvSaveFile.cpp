#include "BvSaveFile.h"

#include <QDir>
#include <stdexcept>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

BvSaveFile::BvSaveFile(const QString& path) : m_path(path), m_file(path) {}

BvSaveFile::~BvSaveFile()
{
    cancel();
}

bool BvSaveFile::open(QIODevice::OpenMode mode)
{
    if (m_open || !m_error.isEmpty())
        return fail(QStringLiteral("the save was already started"));
    if (mode & (QIODevice::ReadOnly | QIODevice::Append))
        return fail(QStringLiteral("a save can only write a new file"));
    // Unbuffered: every write reaches the file at once, so its failure is seen where it happens
    // instead of inside QSaveFile::commit (which renames the file even then).
    if (!m_file.open(mode | QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(m_file.errorString());
    m_open = true;
    return true;
}

bool BvSaveFile::write(const char* data, qint64 size)
{
    if (!m_open)
        return m_error.isEmpty() ? fail(QStringLiteral("the file is not open")) : false;
    while (size > 0)
    {
        // A short count means the system stopped part-way (full disk, file-size limit); writing the
        // rest fails again and then says why.
        const qint64 written = m_file.write(data, size);
        if (written < 0)
            return fail(m_file.errorString());
        if (written == 0)
            return fail(QStringLiteral("no byte could be written"));
        data += written;
        size -= written;
    }
    return true;
}

bool BvSaveFile::commit()
{
    if (!m_open)
        return m_error.isEmpty() ? fail(QStringLiteral("the file is not open")) : false;
    if (!m_file.flush())
        return fail(m_file.errorString());
#if defined(Q_OS_UNIX)
    // Some file systems (network, copy-on-write, delayed allocation) report a full disk only here.
    // A descriptor that cannot be synced at all (EINVAL, EROFS) is no failure of the data.
    const int handle = m_file.handle();
    if (handle >= 0 && ::fsync(handle) != 0)
    {
        const int error = errno;
        if (error != EINVAL && error != EROFS)
            return fail(QString::fromLocal8Bit(std::strerror(error)));
    }
#endif
    m_open = false;
    if (!m_file.commit())
    {
        // QSaveFile has removed the temporary file already.
        const QString reason = m_file.errorString();
        return fail(reason.isEmpty() ? QStringLiteral("the file could not be replaced") : reason);
    }
    return true;
}

void BvSaveFile::cancel()
{
    if (!m_open)
        return;
    m_open = false;
    // With the write marked as failed, commit() removes the temporary file and renames nothing.
    m_file.cancelWriting();
    m_file.commit();
}

bool BvSaveFile::fail(const QString& reason)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("cannot write \"%1\": %2")
                      .arg(QDir::toNativeSeparators(m_path),
                           reason.isEmpty() ? QStringLiteral("unknown error") : reason);
    cancel();
    return false;
}

void BvSaveFile::writeWhole(const QString& path, const char* data, qint64 size, QIODevice::OpenMode mode)
{
    BvSaveFile file(path);
    if (!file.open(mode) || !file.write(data, size) || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}
