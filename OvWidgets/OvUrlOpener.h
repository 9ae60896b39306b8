#pragma once

#include "OvWidgetsExport.h"

#include <QUrl>
#include <functional>

// Hands an address or a local file to the desktop's default program (browser, mail client, viewer).
// The opener in use is process-wide and replaceable, so that tests never start a desktop program.
// GUI thread only.
class OVWIDGETS_EXPORT OvUrlOpener
{
public:
    // Opens `url`; true when a program took it, false when none could be started.
    using Function = std::function<bool(const QUrl& url)>;

    OvUrlOpener() = delete;

    // Opens `url` with the opener in use (QDesktopServices::openUrl unless replaced).
    static bool open(const QUrl& url);

    // Installs `opener` for all later calls and returns the one it replaces; an empty function goes
    // back to QDesktopServices::openUrl.
    static Function setOpener(Function opener);
};
