/*
 * Keeps one catalogue per resource name in a process-wide map guarded by a mutex, each created and
 * loaded on its first request. Loading starts from an empty document and parses the embedded
 * resource. If a custom folder is stored in the settings and exists, it then appends the rows of
 * that folder's "<name>.json" that carry a string "Codice", within a size limit and maxUserRows.
 * The code list is rebuilt from the document on every way out of load. Changing the folder reloads
 * every registered catalogue under the mutex and then emits presetsReloaded. Every log line is "["
 * + tag + text, and each text starts with "]"; errors go to std::cerr and successes to std::cout.
 */
#include "BvPresetCatalog.h"

#include "BvProductPresetNotifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <iostream>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace
{
const char* const settingsGroup = "UserPresets";
const char* const settingsKey = "customCulvertsDir";

using Registry = std::unordered_map<std::string, std::unique_ptr<BvPresetCatalog>>;

Registry& registry()
{
    // The map holds unique_ptrs, so a rehash moves only the pointers and the addresses handed out
    // by get stay valid until exit.
    static Registry catalogues;
    return catalogues;
}

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

bool hasStringCode(const rapidjson::Value& row)
{
    if (!row.IsObject())
        return false;
    // FindMember is used rather than operator[], so a row without "Codice" is simply rejected
    // instead of being looked up as a missing member.
    const auto code = row.FindMember("Codice");
    return code != row.MemberEnd() && code->value.IsString();
}

// Writes "[", the tag and text as one piece, so a line never interleaves with another thread's.
void writeLine(std::ostream& stream, const char* tag, const std::string& text)
{
    stream << std::string("[") + tag + text;
}

std::string codeOf(const rapidjson::Value& row)
{
    // This is only called on rows that passed hasStringCode.
    const rapidjson::Value& code = row["Codice"];
    // The explicit length keeps a code that contains a NUL character whole.
    return std::string(code.GetString(), code.GetStringLength());
}
} // namespace

// The embedded catalogues live in a static library whose resource object the linker would otherwise
// drop. Outside the anonymous namespace: the macro declares a function of the enclosing namespace.
static void initResources()
{
    // The static's initialiser runs once, even when several threads arrive here, so the resource
    // is registered a single time.
    static const bool done = []
    {
        Q_INIT_RESOURCE(products);
        return true;
    }();
    (void)done;
}

BvPresetCatalog::BvPresetCatalog(const char* name, const char* tag) : m_name(name), m_tag(tag) {}

BvPresetCatalog* BvPresetCatalog::get(const char* name, const char* tag)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    // operator[] inserts an empty slot under a copy of name the first time, and that empty slot is
    // what triggers creation below.
    std::unique_ptr<BvPresetCatalog>& slot = registry()[name];
    if (!slot)
    {
        slot.reset(new BvPresetCatalog(name, tag));
        // load runs with the mutex held. std::mutex is not recursive, so a call back into get from
        // here would deadlock.
        slot->load();
    }
    return slot.get();
}

QString BvPresetCatalog::customCulvertsDir()
{
    QSettings settings;
    settings.beginGroup(settingsGroup);
    return settings.value(settingsKey).toString();
}

void BvPresetCatalog::setCustomCulvertsDir(const QString& folder)
{
    {
        QSettings settings;
        settings.beginGroup(settingsGroup);
        settings.setValue(settingsKey, folder);
    }
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        for (auto& entry : registry())
            entry.second->load();
    }
    // This is emitted after the mutex has been released, so a receiver that calls get does not
    // deadlock.
    emit BvProductPresetNotifier::instance()->presetsReloaded();
}

void BvPresetCatalog::load()
{
    // A fresh document takes the old one's memory pool away with it: no earlier row survives.
    BvCatalogDocument fresh;
    // After the swap, the old rows are destroyed together with fresh at the end of this function.
    m_document.Swap(fresh);
    if (!loadEmbedded())
    {
        // The codes are rebuilt even after a failure, so they never list rows of the previous
        // document.
        rebuildCodes();
        return;
    }
    writeLine(std::cout, m_tag, "] Loaded embedded JSON data successfully.\n");

    const QString folder = customCulvertsDir();
    if (folder.isEmpty())
    {
        rebuildCodes();
        return;
    }
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists() || !folderInfo.isDir())
    {
        writeLine(std::cerr, m_tag,
                  "] custom-culverts dir does not exist: " + utf8(folder) + " \u2014 ignored.\n");
        rebuildCodes();
        return;
    }
    // For example, the catalogue name plus ".json" inside the stored folder.
    const QString path = QDir(folder).filePath(QString::fromUtf8(m_name) + ".json");
    // An absent user file is normal and is not reported.
    if (QFileInfo::exists(path))
        loadUserFile(path);
    rebuildCodes();
}

bool BvPresetCatalog::loadEmbedded()
{
    initResources();
    const QString resource = ":/products/" + QString::fromUtf8(m_name);
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        writeLine(std::cerr, m_tag, "] Error: Could not open JSON file " + utf8(resource) + "\n");
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    size_t errorOffset = 0;
    if (!m_document.parseText(bytes.constData(), static_cast<size_t>(bytes.size()), errorOffset))
    {
        writeLine(std::cerr, m_tag,
                  "] Error: JSON parsing error at offset " + std::to_string(errorOffset) + "\n");
        return false;
    }
    return true;
}

void BvPresetCatalog::loadUserFile(const QString& path)
{
    QFile file(path);
    // Only a regular file is read: a folder or a pipe of that name is not a preset file.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        writeLine(std::cerr, m_tag, "] Error: Could not open user preset " + utf8(path) + "\n");
        return;
    }
    // The size is checked before reading, and again on what was read, in case the file grew.
    const qint64 size = file.size();
    // Reading size + 1 bytes makes growth visible. For example, with size exactly 4 MiB, a file
    // that grew since size() yields 4 MiB + 1 bytes and is refused below.
    const QByteArray bytes = size > maxUserFileBytes ? QByteArray() : file.read(size + 1);
    file.close();
    if (size > maxUserFileBytes || bytes.size() > maxUserFileBytes)
    {
        writeLine(std::cerr, m_tag,
                  "] Error: user preset " + utf8(path) + " is larger than " +
                      std::to_string(maxUserFileBytes) + " bytes \u2014 file ignored.\n");
        return;
    }
    BvCatalogDocument user;
    size_t errorOffset = 0;
    if (!user.parseText(bytes.constData(), static_cast<size_t>(bytes.size()), errorOffset))
    {
        writeLine(std::cerr, m_tag,
                  "] Error: JSON parse error in user preset " + utf8(path) + " at offset " +
                      std::to_string(errorOffset) + " \u2014 file ignored.\n");
        return;
    }
    mergeUserPresets(m_document, user, m_tag, path);
}

void BvPresetCatalog::mergeUserPresets(rapidjson::Value& target, const rapidjson::Value& user,
                                       const char* tag, const QString& path)
{
    const std::string where = utf8(path);
    if (!target.IsArray())
    {
        writeLine(std::cerr, tag,
                  "] WARNING: the catalogue is not a JSON array; user preset " + where + " ignored.\n");
        return;
    }
    if (!user.IsArray())
    {
        writeLine(std::cerr, tag,
                  "] WARNING: user preset file " + where + " is not a JSON array; ignored.\n");
        return;
    }
    // The set is seeded with the embedded codes. Because user rows are added as they are read, a
    // duplicate inside the user file is warned about too.
    std::unordered_set<std::string> known;
    for (const rapidjson::Value& row : target.GetArray())
        if (hasStringCode(row))
            known.insert(codeOf(row));

    // The rows are copied with the catalogue document's allocator, so target must belong to that
    // document. The parsed user document can then be destroyed after this call.
    rapidjson::Document::AllocatorType& allocator = m_document.GetAllocator();
    size_t count = 0;
    for (rapidjson::SizeType i = 0; i < user.Size(); ++i)
    {
        // Rows 0 to maxUserRows - 1 are taken. The warning is written once, and only when more
        // rows follow.
        if (i == maxUserRows)
        {
            writeLine(std::cerr, tag,
                      "] WARNING: user preset " + where + " has more than " + std::to_string(maxUserRows) +
                          " rows; the rest are ignored.\n");
            break;
        }
        const rapidjson::Value& row = user[i];
        // A row without a code would shift every later row against the code list.
        if (!hasStringCode(row))
        {
            writeLine(std::cerr, tag,
                      "] WARNING: user preset row " + std::to_string(i + 1) + " in " + where +
                          " has no \"Codice\"; ignored.\n");
            continue;
        }
        const std::string code = codeOf(row);
        // insert returns false for a code already known; the row is still appended below, so both
        // entries stay.
        if (!known.insert(code).second)
            writeLine(std::cerr, tag,
                      "] WARNING: user preset '" + code + "' from " + where +
                          " shadows an embedded entry (both will appear in the list).\n");
        // This is a deep copy of the row.
        target.PushBack(rapidjson::Value(row, allocator), allocator);
        ++count;
    }
    // The count excludes rows that were skipped.
    writeLine(std::cout, tag, "] Loaded " + std::to_string(count) + " user preset(s) from " + where + "\n");
}

void BvPresetCatalog::rebuildCodes()
{
    m_codes.clear();
    if (!m_document.IsArray())
        return;
    // Rows that are not objects or have no string code are skipped, so codes can be shorter than
    // the document array.
    for (const rapidjson::Value& row : m_document.GetArray())
        if (hasStringCode(row))
            m_codes.append(QString::fromUtf8(row["Codice"].GetString(),
                                             static_cast<int>(row["Codice"].GetStringLength())));
}
