#include "VantrelTestSupport.h"

#include <QDir>
#include <QtGlobal>

namespace VantrelTest
{
QString dataDir()
{
    const QByteArray fromEnv = qgetenv("VANTREL_TEST_DATA");
    return fromEnv.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(fromEnv);
}

TempDir::TempDir() : m_dir(QDir::tempPath() + "/vantrel-test-XXXXXX") {}
} // namespace VantrelTest
