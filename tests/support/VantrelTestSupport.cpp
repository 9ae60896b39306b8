/*
 * Locates the test data folder from VANTREL_TEST_DATA, falling back to the working directory,
 * reads whole files, and makes uniquely named temporary folders.
 */
#include "VantrelTestSupport.h"

#include <QDir>
#include <QtGlobal>
#include <fstream>
#include <iterator>

namespace VantrelTest
{
QString dataDir()
{
    const QByteArray fromEnv = qgetenv("VANTREL_TEST_DATA");
    return fromEnv.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(fromEnv);
}

std::string fileContents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// QTemporaryDir replaces the trailing XXXXXX with random characters.
TempDir::TempDir() : m_dir(QDir::tempPath() + "/vantrel-test-XXXXXX") {}
} // namespace VantrelTest
