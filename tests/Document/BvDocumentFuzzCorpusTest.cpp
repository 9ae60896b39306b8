#include "BvDocumentFuzzOracle.h"
#include "VantrelTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Replays the document-reader fuzz target's seed corpus (tests/data/fuzz/document), so every
// input the fuzzer has kept stays checked on every run without running the fuzzer itself.
TEST(BvDocumentSerializer_fuzzCorpus, everySeedIsRefusedOrReadsBackStable)
{
    const QDir corpus(VantrelTest::dataDir() + "/fuzz/document");
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << "no seed corpus in " << corpus.path().toStdString();
    for (const QString& name : names)
    {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(DocumentFuzz::readWriteReadIsStable(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                        static_cast<size_t>(bytes.size())))
            << name.toStdString();
    }
}
