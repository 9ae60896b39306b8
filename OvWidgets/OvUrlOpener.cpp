/*
 * Sends every open() through one process-wide function slot, created on first use; while that slot
 * is empty, QDesktopServices::openUrl does the opening.
 */
#include "OvUrlOpener.h"

#include <QDesktopServices>
#include <utility>

namespace
{
OvUrlOpener::Function& installedOpener()
{
    static OvUrlOpener::Function opener;
    return opener;
}
} // namespace

bool OvUrlOpener::open(const QUrl& url)
{
    const Function& opener = installedOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

OvUrlOpener::Function OvUrlOpener::setOpener(Function opener)
{
    return std::exchange(installedOpener(), std::move(opener));
}
