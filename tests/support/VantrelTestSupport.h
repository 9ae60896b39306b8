#pragma once

#include <QString>
#include <QTemporaryDir>

// Helpers shared by every test executable.
namespace VantrelTest
{
// Folder holding the test data files of the repository (tests/data).
QString dataDir();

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
} // namespace VantrelTest
