/*
 * Tests an application-wide proxy that can answer a different application folder, and the embedded
 * widget resources. Each script icon must be a compressed two-image ico in both the light and the
 * dark set, and each fold arrow a 16x16 png.
 */
#include "OvAppProxy.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

TEST(OvAppProxy, answersTheItemsFolderOrTheApplicationsOwn)
{
    OvAppProxy& proxy = OvAppProxy::instance();
    // instance() returns one shared object. A proxy set here therefore stays set for later tests
    // in the same process, which is why the last case restores the empty pointer.
    EXPECT_EQ(&proxy, &OvAppProxy::instance());
    const QString own = QCoreApplication::applicationDirPath();
    // Before any proxy is set.
    EXPECT_EQ(proxy.applicationDirPath(), own);
    const struct
    {
        const char* name;
        boost::shared_ptr<OvAppProxy::Item> item;
        QString expected;
    } cases[] = {
        {"other folder", boost::make_shared<OvAppProxy::Item>(OvAppProxy::Item{"/opt/host/bin"}),
         "/opt/host/bin"},
        {"empty pointer brings the own folder back", boost::shared_ptr<OvAppProxy::Item>(), own},
    };
    for (const auto& c : cases)
    {
        // A set Item makes applicationDirPath() answer that item's folder; an empty pointer
        // restores the application's own folder.
        proxy.setProxy(c.item);
        EXPECT_EQ(proxy.applicationDirPath(), c.expected) << c.name;
    }
}

TEST(OvWidgetsResources, everyIconAndArrowOpensInBothSets)
{
    const char* scriptIcons[] = {"new",      "open",     "save",       "save_as",
                                 "undo",     "redo",     "run",        "show_tabspacing",
                                 "show_eol", "add_path", "remove_path"};
    const char* arrows[] = {"fold", "unfold", "fold_over", "unfold_over"};
    // ":/" and ":/dark/" are the two resource roots, and every name is looked up under both.
    for (const QString set : {":/", ":/dark/"})
    {
        for (const char* name : scriptIcons)
        {
            const QString path = set + "script/" + name;
            SCOPED_TRACE(path.toStdString());
            QImageReader reader(path);
            EXPECT_EQ(reader.format(), "ico");
            // The two images must be the 16x16 and 32x32 sizes, as QIcon reports them.
            EXPECT_EQ(reader.imageCount(), 2);
            const QList<QSize> sizes = QIcon(path).availableSizes();
            EXPECT_TRUE(sizes.contains(QSize(16, 16)));
            EXPECT_TRUE(sizes.contains(QSize(32, 32)));
            // Each icon must be stored compressed in the resource bundle.
            EXPECT_NE(QResource(path).compressionAlgorithm(), QResource::NoCompression);
        }
        for (const char* name : arrows)
        {
            const QString path = set + "actionpanel/" + name;
            SCOPED_TRACE(path.toStdString());
            QImageReader reader(path);
            EXPECT_EQ(reader.format(), "png");
            const QImage image = reader.read();
            EXPECT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), QSize(16, 16));
        }
    }
}
