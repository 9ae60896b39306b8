#pragma once

#include "OvWidgetsExport.h"

#include <QObject>
#include <QString>
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

class OvScriptDocument;

// The model behind the script editor: open script documents with the active one, script search
// paths with the current one, and two view options. Asks the user through boxes and file dialogs and
// keeps its whole state in the settings, where every widget on the same groups meets it.
// Invariant: every open document's id equals its index in openDocuments(). GUI thread only.
class OVWIDGETS_EXPORT OvScriptManager : public QObject
{
    Q_OBJECT
public:
    using DocumentPtr = boost::shared_ptr<OvScriptDocument>;
    enum LanguageType
    {
        Python = 0
    };
    // Most entries loadState reads from one stored array.
    static constexpr int maxStoredEntries = 1000;

    explicit OvScriptManager(QObject* parent = nullptr);
    ~OvScriptManager() override;

    void setPrefix(const std::string& prefix) { m_prefix = prefix; }
    void setContext(const std::string& context) { m_context = context; }
    void setLanguageType(LanguageType type) { m_languageType = type; }
    LanguageType languageType() const { return m_languageType; }
    QString fileFilter() const;

    const std::vector<std::string>& paths() const { return m_paths; }
    bool hasPath(const std::string& path) const;
    // Stores the path with native separators; false when that form is already stored.
    bool addPath(const std::string& path);
    bool removePath(int index);
    std::string currentPath() const;
    int currentPathIndex() const { return m_currentPathIndex; }
    // An index outside the paths selects none (-1).
    void setCurrentPathIndex(int index);

    const std::vector<DocumentPtr>& openDocuments() const { return m_documents; }
    const DocumentPtr& activeDocument() const { return m_activeDocument; }
    void setActiveDocument(const DocumentPtr& document);
    void setActiveDocument(int index);
    DocumentPtr getDocument(const std::string& fileName) const;
    bool hasDocument(const std::string& fileName) const;
    // Whether the document is the one at its id in the list.
    bool isOpenHere(const DocumentPtr& document) const;

    // Asks for a name, then creates the file in the current path when missing and opens it.
    DocumentPtr newDocument();
    DocumentPtr newDocument(const std::string& name);
    DocumentPtr openDocument();
    DocumentPtr openDocument(const std::string& path);
    bool saveDocument(const DocumentPtr& document, bool saveAs);
    bool saveDocument(int index, bool saveAs);
    bool saveDocument(bool saveAs);
    // A document whose save fails stays open and the answer is false.
    bool closeDocument(DocumentPtr document, bool force);
    bool closeDocument(int index, bool force);
    bool closeDocument(const std::string& fileName, bool force);
    bool closeDocument(bool force);
    bool closeAll(bool force);
    void moveDocument(int source, int target);

    bool EOLVisible() const { return m_eolVisible; }
    void setEOLVisibile(bool visible) { m_eolVisible = visible; }
    bool WSVisible() const { return m_wsVisible; }
    void setWSVisible(bool visible) { m_wsVisible = visible; }
    const std::string& lastError() const { return m_lastError; }

    void loadState();
    void saveState() const;

private:
    // Saves in place, unless that would replace an existing file never read with this text.
    bool saveInPlace(const DocumentPtr& document);
    void renumber();
    QString documentList(const std::vector<DocumentPtr>& documents) const;

    std::string m_prefix;
    std::string m_context;
    std::vector<std::string> m_paths;
    int m_currentPathIndex = -1;
    std::vector<DocumentPtr> m_documents;
    DocumentPtr m_activeDocument;
    std::string m_lastError;
    LanguageType m_languageType = Python;
    bool m_eolVisible = false;
    bool m_wsVisible = true;
};
