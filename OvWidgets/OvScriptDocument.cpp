/*
 * Loads and stores one script's text and keeps its display names in step with its flags. open and
 * save copy the whole file into or out of m_data. On success they clear the dirty and new flags
 * and call updateNames, as does each setter that changes the file name or the dirty flag.
 */
#include "OvScriptDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <iostream>

OvScriptDocument::OvScriptDocument() = default;

bool OvScriptDocument::open()
{
    const QString name = QString::fromStdString(m_fileName);
    // Only a regular file of bounded size: a FIFO or device would never end, a huge file would
    // allocate without bound.
    const QFileInfo info(name);
    QFile file(name);
    if (!info.isFile() || info.size() > maxFileSize || !file.open(QIODevice::ReadOnly))
    {
        reportUnableToOpen();
        return false;
    }
    // The file can grow between the size check and the read, so maxFileSize + 1 bytes are
    // requested; getting that many means the file is too large.
    const QByteArray bytes = file.read(maxFileSize + 1);
    if (bytes.size() > maxFileSize || file.error() != QFileDevice::NoError)
    {
        reportUnableToOpen();
        return false;
    }
    // The length is given explicitly, so zero bytes in the file are kept.
    m_data.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    m_dirty = false;
    m_new = false;
    updateNames();
    return true;
}

bool OvScriptDocument::save()
{
    QSaveFile file(QString::fromStdString(m_fileName));
    if (!file.open(QIODevice::WriteOnly))
    {
        reportUnableToOpen();
        return false;
    }
    const qint64 size = static_cast<qint64>(m_data.size());
    // A short write or a failed commit discards the temporary file, so the old file stays as it
    // was.
    if (file.write(m_data.data(), size) != size || !file.commit())
    {
        file.cancelWriting();
        reportUnableToOpen();
        return false;
    }
    m_dirty = false;
    m_new = false;
    updateNames();
    return true;
}

void OvScriptDocument::setFileName(const std::string& name)
{
    // The name may be this document's own m_fileName, e.g. setFileName(fileName()).
    if (&name != &m_fileName)
        m_fileName = name;
    updateNames();
}

void OvScriptDocument::setDirty()
{
    if (m_dirty)
        return;
    m_dirty = true;
    updateNames();
}

void OvScriptDocument::setClean()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    updateNames();
}

void OvScriptDocument::updateNames()
{
    const QFileInfo info(QString::fromStdString(m_fileName));
    m_filePath = info.absolutePath().toStdString();
    m_documentName = info.completeBaseName().toStdString();
    // For "scripts/run.test.py", completeBaseName gives "run.test", shown as "run.test*" while the
    // document is dirty or new.
    if (m_dirty || m_new)
        m_documentName += "*";
}

void OvScriptDocument::reportUnableToOpen() const
{
    std::cerr << "ScriptDocument error: Unable to open \"" << m_fileName << "\" file." << std::endl;
}
