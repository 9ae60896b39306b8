// GoogleTest entry for every test executable. It creates the Qt application object first and
// points the settings store, the standard locations and HOME at a private temporary folder, so no
// test reads or writes the user's real settings.
#include "BvAllocatorSettings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#ifdef VANTREL_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#if defined(__SANITIZE_ADDRESS__)
// Leak stacks by the full unwinder: the fast one stops at the first library built without frame
// pointers (libstdc++ among them), and a suppression could then only name that whole library,
// which would hide our own leaks, a thread's included. Slower sanitizer runs, exact suppressions.
// The environment's LSAN_OPTIONS (the suppression file) are read after these.
extern "C" const char* __lsan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
#endif

int main(int argc, char* argv[])
{
    BvAllocatorSettings::applyAtStartup();
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + "/settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + "/settings");

#ifdef VANTREL_TEST_GUI
    // Without an X server Qt's xcb platform (also the default one) aborts the process; fail with the
    // reason instead.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform.startsWith(QLatin1String("xcb"))) &&
        qEnvironmentVariableIsEmpty("DISPLAY"))
    {
        std::fprintf(stderr, "No X display for the xcb platform: run the tests under an X server "
                             "(xvfb-run -a).\n");
        return 1;
    }
    // Views share GPU resources with the graphics library's base context, as in the program.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    TestApplication app(argc, argv);
    TestApplication::setOrganizationName("VantrelTests");
    TestApplication::setApplicationName("VantrelTests");

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
