#pragma once

#include "BvCatalogDocument.h"

#include <QString>
#include <QStringList>
#include <cstddef>

// One product catalogue: the rows compiled in at ":/products/<name>" followed by the rows of the
// user's preset file "<name>.json" in the custom culverts folder, and the list of their codes. The
// catalogues live in a process-wide registry, each loaded once on first request and reloaded when
// the folder changes; every problem with the data is reported on the standard streams, never thrown.
class BvPresetCatalog
{
public:
    // A user preset file above this size is refused; rows after maxUserRows are ignored.
    static constexpr qint64 maxUserFileBytes = 4 * 1024 * 1024;
    static constexpr rapidjson::SizeType maxUserRows = 10000;

    // The registered catalogue of name, created and loaded on first request; tag names the
    // catalogue in its log lines (the builder's class name) and is ignored for a known name. Both
    // texts must live for the whole run. Never null; the catalogue lives until exit. Thread-safe.
    static BvPresetCatalog* get(const char* name, const char* tag);

    // The stored custom culverts folder; empty when none is stored.
    static QString customCulvertsDir();
    // Stores the folder, reloads every registered catalogue (registry mutex held) and then emits
    // BvProductPresetNotifier::presetsReloaded once. Catalogues not yet requested read the folder
    // when they are first requested.
    static void setCustomCulvertsDir(const QString& folder);

    const char* name() const { return m_name; }
    const char* tag() const { return m_tag; }
    // The rows: embedded first, then the user's. Rewritten by a reload, so references into it are
    // valid until the next setCustomCulvertsDir.
    const BvCatalogDocument& document() const { return m_document; }
    // The string "Codice" of every object row, in row order. The object stays the same for the
    // whole run; its content is replaced by a reload.
    const QStringList& codes() const { return m_codes; }

    // Replaces the rows and codes from the embedded resource and the user preset file. The caller
    // holds the registry mutex; load never calls get.
    void load();
    // Appends the rows of the parsed user file at path to target (an array of this catalogue's
    // document), copied into the catalogue's memory pool. Rows without a string "Codice" are
    // skipped with a warning, so every listed code stands at the position a builder reads.
    void mergeUserPresets(rapidjson::Value& target, const rapidjson::Value& user, const char* tag,
                          const QString& path);
    // Rebuilds codes from the document.
    void rebuildCodes();

    BvPresetCatalog(const BvPresetCatalog&) = delete;
    BvPresetCatalog& operator=(const BvPresetCatalog&) = delete;

private:
    BvPresetCatalog(const char* name, const char* tag);

    // Reads and parses the embedded resource; false after writing the error.
    bool loadEmbedded();
    // Reads the user preset file at path and merges it; every failure is written, none thrown.
    void loadUserFile(const QString& path);

    const char* m_name;
    const char* m_tag;
    BvCatalogDocument m_document;
    QStringList m_codes;
};
