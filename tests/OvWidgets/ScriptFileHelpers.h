#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <string>

// Script files on disk for the script editor tests.
namespace ScriptFiles
{
// Writes the bytes to path (replacing the file) and answers the path.
inline std::string write(const QString& path, const QByteArray& bytes = "text")
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path.toStdString();
}

// The file's bytes, or "<unreadable>".
inline QByteArray read(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
} // namespace ScriptFiles
