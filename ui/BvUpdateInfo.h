#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

// What one update answer carried, as the update check passes it on. Every field is text from the
// network: widgets show it as plain text only.
struct BvUpdateInfo
{
    QString version;     // "Version", trimmed
    QString label;       // "Label", trimmed
    QString description; // "Description" as sent (HTML release notes)
    QUrl downloadUrl;    // "DownloadUrl" when it is an https address, else empty
};

Q_DECLARE_METATYPE(BvUpdateInfo)
