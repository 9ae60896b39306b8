#pragma once

#include "BvDocumentContents.h"
#include "BvException.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <istream>
#include <string>

namespace DocumentTest
{
// Runs call, which must raise BvException with exactly this message and function name; when
// sourceFile is given, the exception must name a file ending in it.
inline void expectBvException(const std::function<void()>& call, const std::string& message,
                              const std::string& function, const std::string& sourceFile = std::string())
{
    try
    {
        call();
        ADD_FAILURE() << "no exception, expected: " << message;
    }
    catch (const BvException& e)
    {
        EXPECT_EQ(e.what(), message);
        ASSERT_NE(e.function(), nullptr);
        EXPECT_EQ(e.function(), function);
        ASSERT_NE(e.file(), nullptr);
        const std::string file = e.file();
        EXPECT_TRUE(file.size() >= sourceFile.size() &&
                    file.compare(file.size() - sourceFile.size(), sourceFile.size(), sourceFile) == 0)
            << file;
        EXPECT_GT(e.line(), 0);
    }
}

// The refusal message of BvDocumentSerializer::read, or "" when it succeeds; contents is read into.
std::string readError(std::istream& in, BvDocumentContents& contents);
std::string readError(const std::string& text, BvDocumentContents& contents);

// The bytes of a file, or "<unreadable>" when it cannot be opened.
QByteArray fileBytes(const QString& path);

// Input contents in which every field differs from its default: UTF-8 and control characters in
// the texts, -0.0, subnormal and very large numbers, and every value of every enumeration among
// the product rows (whose index and derived angles are 0, as the reader gives them).
BvDocumentContents nonDefaultContents();

// Compares two contents field by field; doubles must be equal including the sign of zero. The row
// index and the two derived angles of the products are compared only with compareDerived.
void expectSameContents(const BvDocumentContents& actual, const BvDocumentContents& expected,
                        bool compareDerived = false);
} // namespace DocumentTest
