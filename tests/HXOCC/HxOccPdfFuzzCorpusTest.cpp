#include "HxOccPdfFuzzOracle.h"
#include "VantrelTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>

// Replays the seed corpus of the PDF shape builder's fuzz target (tests/data/fuzz/pdf), so every input
// the fuzzer has kept stays checked on every run without running the fuzzer itself.
TEST(HxOccPdfShapeBuilder_fuzzCorpus, everySeedBuildsConsistently)
{
    const QDir corpus(VantrelTest::dataDir() + "/fuzz/pdf");
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << "no seed corpus in " << corpus.path().toStdString();
    VantrelTest::StreamCapture quiet(std::cerr);
    for (const QString& name : names)
    {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(HxOccPdfFuzz::checkBytes(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                           static_cast<size_t>(bytes.size())),
                  "")
            << name.toStdString();
    }
}
