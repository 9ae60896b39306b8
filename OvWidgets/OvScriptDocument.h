#pragma once

#include "OvWidgetsExport.h"

#include <QtGlobal>
#include <string>

// One script file of the script editor: its names, its whole text byte for byte, the id the script
// manager gives it, and whether it is dirty, never read or written (new), or closed.
class OVWIDGETS_EXPORT OvScriptDocument
{
public:
    // Largest file `open` reads; a script is never near this, a wrong file name may be.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

    OvScriptDocument();

    // Reads the whole file (regular files up to maxFileSize only); false leaves everything unchanged.
    bool open();
    // Replaces the file through a temporary file; false leaves file, flags and names unchanged.
    bool save();

    void setFileName(const std::string& name);
    const std::string& fileName() const { return m_fileName; }
    // The file's complete base name, with "*" while dirty or new.
    const std::string& documentName() const { return m_documentName; }
    // The absolute folder that holds the file.
    const std::string& filePath() const { return m_filePath; }
    const std::string& getData() const { return m_data; }
    void setData(const std::string& data) { m_data = data; }

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    bool isDirty() const { return m_dirty; }
    void setDirty();
    void setClean();
    bool isNew() const { return m_new; }
    // Does not recompute the display name.
    void setNew(bool isNew) { m_new = isNew; }
    bool isClosed() const { return m_closed; }
    void setClosed(bool closed) { m_closed = closed; }

private:
    void updateNames();
    void reportUnableToOpen() const;

    int m_id = 0;
    bool m_dirty = false;
    bool m_new = true;
    bool m_closed = false;
    std::string m_fileName;
    std::string m_documentName;
    std::string m_filePath;
    std::string m_data;
};
