/*
 * Starts the program and runs it. The constructor sets the identity, opens the start-up log,
 * applies the style sheet and keeps the arguments. run() then installs the translation, number
 * locale and value types, shows the splash screen, builds the main window and opens documents
 * through the application manager's commands. It then starts the update check and the idle timer
 * and enters the event loop. Any exception thrown between the splash and the loop's end, the loop
 * included, ends in one critical box and the exit code -1.
 */
#include "BvApplication.h"

#include "BvApplicationManager.h"
#include "BvDocument.h"
#include "BvDocumentViewFactory.h"
#include "BvMainWindow.h"
#include "BvModelData.h"
#include "BvModelDataUpdateHint.h"
#include "BvProductBuilderVRepContainer.h"
#include "BvQProductDataModel.h"
#include "BvSceneViewFactory.h"
#include "BvStartupLog.h"
#include "BvUiResources.h"
#include "BvUpdateCheck.h"
#include "HxQMetaTypeRegister.h"
#include "HxShape.h"
#include "OvBaseQMetaTypeRegister.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSequentialIterable>
#include <QSplashScreen>
#include <QTextStream>
#include <QTranslator>
#include <exception>

Q_DECLARE_METATYPE(boost::shared_ptr<HxShape>)

namespace
{
std::vector<std::string>& keptArguments()
{
    // A function-local static exists before its first use, whatever order the translation units'
    // statics are built in.
    static std::vector<std::string> arguments;
    return arguments;
}

int reportStartupFailure(QWidget* splash, const QString& reason)
{
    // The splash stays on top of other windows, so it is hidden first or it could cover the
    // failure box.
    if (splash)
        splash->hide();
    startupLog(QStringLiteral("FAILED   during start-up: %1").arg(reason));
    QString text = BvApplication::translate("BvApplication", "Vantrel could not start.\n\n%1").arg(reason);
    const QString logPath = startupLogPath();
    if (!logPath.isEmpty())
        text += BvApplication::translate("BvApplication", "\n\nDetails have been written to:\n%1")
                    .arg(QDir::toNativeSeparators(logPath));
    QMessageBox box(QMessageBox::Critical, BvApplication::translate("BvApplication", "Vantrel"), text,
                    QMessageBox::Ok);
    // The reason comes from anywhere (a file name, a library): never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // run() returns this value directly as its exit code.
    return -1;
}

// Registers T under name and writes "label - metatype id = n" into the debug text.
template <typename T> int registerNamed(const char* name, const char* label, QTextStream& text)
{
    // Returns the metatype id that Qt assigns, so the caller can use it in converter lookups.
    const int id = qRegisterMetaType<T>(name);
    text << label << " - metatype id = " << id << "\n";
    return id;
}
} // namespace

BvApplication::BvApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    BvUiResources::init();
    setOrganizationDomain(QStringLiteral("Bv"));
    setOrganizationName(QStringLiteral("Bv"));
    setApplicationName(QStringLiteral("Vantrel"));
    setApplicationVersion(QStringLiteral("1.0.0"));
    initStartupLog();
    startupLog(QStringLiteral("Vantrel %1 starting").arg(applicationVersion()));
    startupLog(QStringLiteral("executable: %1").arg(QDir::toNativeSeparators(applicationFilePath())));
    setStyleSheet(styleSheetText());
    std::vector<std::string>& kept = keptArguments();
    // Each construction replaces the list. argv[0], the program path, is never kept.
    kept.clear();
    for (int i = 1; i < argc; ++i)
        kept.emplace_back(argv[i]);
}

BvApplication::~BvApplication() = default;

const std::vector<std::string>& BvApplication::arguments()
{
    return keptArguments();
}

QString BvApplication::styleSheetText()
{
    QFile file(QStringLiteral(":/style/stylesheet"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    // Text after the first NUL byte is dropped. For example, the bytes "a{}\0xx" give "a{}". A
    // missing resource gives an empty sheet.
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

void BvApplication::onIdle()
{
    emit idle();
}

void BvApplication::registerMetaTypes()
{
    static bool registered = false;
    // The flag is set only after every registration below has run, so a call that throws leaves it
    // false and the next call tries again.
    if (registered)
        return;
    OvBaseQMetaTypeRegister::registerMetaType();
    HxQMetaTypeRegister::registerMetaType();

    QString buffer;
    QTextStream text(&buffer);
    using ShapeList = std::vector<boost::shared_ptr<HxShape>>;
    registerNamed<boost::shared_ptr<HxShape>>("boost::shared_ptr<HxShape>", "ov_ptr<HxShape>", text);
    const int listId = registerNamed<ShapeList>("std::vector<boost::shared_ptr<HxShape>>",
                                                "std::vector<ov_ptr<HxShape>>", text);
    const int iterableId = qMetaTypeId<QtMetaTypePrivate::QSequentialIterableImpl>();
    // Lets a QVariant that holds a shape list be read as a QSequentialIterable. The check keeps a
    // second converter from being registered for the same pair.
    if (!QMetaType::hasRegisteredConverterFunction(listId, iterableId))
        QMetaType::registerConverter<ShapeList, QtMetaTypePrivate::QSequentialIterableImpl>(
            QtMetaTypePrivate::QSequentialIterableConvertFunctor<ShapeList>());
    registerNamed<BvModelData>("BvModelData", "BvModelData", text);
    registerNamed<BvModelDataUpdateHint>("BvModelDataUpdateHint", "BvModelDataUpdateHint", text);
    text << "BvProductBuilderVRepContainer - metatype id = " << registerProductBuilderVRepContainerMetaType()
         << "\n";
    text.flush();
    qDebug().noquote() << buffer;
    registered = true;
}

int BvApplication::run()
{
    // Returns -1 when the running application object is some other QApplication; the static_cast
    // below relies on this check.
    if (!qobject_cast<BvApplication*>(QCoreApplication::instance()))
        return -1;
    auto* application = static_cast<BvApplication*>(QCoreApplication::instance());
    setWindowIcon(QIcon(QStringLiteral(":/main/app_icon")));

    const QLocale systemLocale;
    qDebug() << systemLocale;
    // A relative path, so it resolves against the working directory. For a system locale named
    // de_DE it becomes Translations/Translation__de_DE.qm.
    const QString translationFile =
        QStringLiteral("Translations/Translation__%1.qm").arg(systemLocale.name());
    // A local object, which lives until run() returns and so covers the whole event loop.
    QTranslator translator;
    if (QFileInfo::exists(translationFile))
    {
        qDebug() << "    found translation";
        if (translator.load(translationFile))
        {
            qDebug() << "        translator installed!";
            installTranslator(&translator);
        }
    }

    QLocale numbers(QLocale::English, QLocale::AnyCountry);
    // 1234.5 is written as "1234.5", never "1,234.5", and text such as "1,234" is rejected when
    // read.
    numbers.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    QLocale::setDefault(numbers);
    application->setStyleSheet(styleSheetText());
    registerMetaTypes();

    QSplashScreen splash(QPixmap(QStringLiteral(":/main/splash_screen")), Qt::WindowStaysOnTopHint);
    QFont splashFont = splash.font();
    splashFont.setPointSize(10);
    splash.setFont(splashFont);
    splash.show();
    splash.showMessage(translate("BvApplication", "Starting ..."), Qt::AlignLeft | Qt::AlignBottom,
                       QColor(255, 255, 255, 255));
    // Lets the splash paint before the slow start-up work below blocks the event loop.
    processEvents();

    try
    {
        // Every document the program opens gets its scene and result mesh from the results layer.
        BvDocumentViewFactory::install(&BvSceneViewFactory::instance());
        // The manager's product table, which the Geometry page and the commands share.
        BvQProductDataModel::ofApplicationManager();
        qDebug() << "creating main window";
        // Built inside the try block, so it is already destroyed when a catch block runs. The
        // splash is declared outside the block and still exists for reportStartupFailure.
        BvMainWindow mainWindow(nullptr);
        BvApplicationManager& manager = BvApplicationManager::instance();
        mainWindow.setEnabled(true);
        mainWindow.show();
        qDebug() << "showing main window";
        bool opened = false;
        for (const std::string& argument : keptArguments())
        {
            // Arguments that are not document files are skipped. Each document file gets its own
            // OpenDocument command, in argument order.
            if (!BvDocument::isDocumentFile(argument))
                continue;
            manager.runCommand("OpenDocument", argument);
            opened = true;
        }
        // A new empty document is created only when no argument was opened.
        if (!opened)
            manager.runCommand("NewDocument", std::string());
        qDebug() << "closing splashscreen";
        splash.finish(&mainWindow);
        manager.rebuildAllProducts();
        manager.updateSceneView(true);
        qDebug() << "running application";
        BvUpdateCheck::start(&mainWindow, 0);
        // UniqueConnection keeps a second call of run() from connecting the timeout twice.
        connect(&application->m_idleTimer, &QTimer::timeout, application, &BvApplication::onIdle,
                Qt::UniqueConnection);
        // 200 ms gives the five idle signals a second.
        application->m_idleTimer.start(200);
        const int result = exec();
        application->m_idleTimer.stop();
        return result;
    }
    catch (const std::exception& error)
    {
        application->m_idleTimer.stop();
        return reportStartupFailure(&splash, QString::fromUtf8(error.what()));
    }
    catch (...)
    {
        application->m_idleTimer.stop();
        return reportStartupFailure(&splash, translate("BvApplication", "unknown error"));
    }
}
