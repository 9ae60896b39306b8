#pragma once

#include <QString>
#include <QTemporaryDir>
#include <ostream>
#include <sstream>
#include <string>

// Helpers shared by every test executable.
namespace VantrelTest
{
// Folder holding the test data files of the repository (tests/data).
QString dataDir();

// The whole file as bytes, empty when it cannot be read.
std::string fileContents(const std::string& path);

// A fresh temporary folder removed when the object goes.
class TempDir
{
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Captures what is written to a standard stream (std::cerr, std::clog, std::cout) while the object
// lives, and gives the stream its own buffer back afterwards.
class StreamCapture
{
public:
    explicit StreamCapture(std::ostream& stream)
        : m_stream(stream), m_previous(stream.rdbuf(m_buffer.rdbuf()))
    {
    }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;
    ~StreamCapture() { m_stream.rdbuf(m_previous); }
    std::string text() const { return m_buffer.str(); }

private:
    std::ostream& m_stream;
    std::ostringstream m_buffer;
    std::streambuf* m_previous;
};
} // namespace VantrelTest
