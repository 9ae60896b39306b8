#pragma once

#include <QObject>

// Tells the views that read product catalogues (the product table, its editors) that every
// catalogue was reloaded, so codes and rows must be read again. One instance per process.
class BvProductPresetNotifier : public QObject
{
    Q_OBJECT

public:
    // The process-wide notifier, made on first call (thread-safe), without a parent, destroyed at
    // exit. It lives on the thread of that first call.
    static BvProductPresetNotifier* instance();

signals:
    // Emitted on the reloading thread once all registered catalogues were reloaded.
    void presetsReloaded();

private:
    BvProductPresetNotifier() = default;
};
