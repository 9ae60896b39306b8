#pragma once

#include "OvScintillaAutoCompleteSource.h"
#include "OvWidgetsExport.h"

#include <QString>
#include <QThread>
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

// Builds one completion source from a copy of an editor's text and extra words on its own thread
// and hands it over with `sourceCreated`. Set the text and words before `start`; one build per
// object. Destroying the object waits until the build has ended.
class OVWIDGETS_EXPORT OvScintillaAutoCompleteWorkingThread : public QThread
{
    Q_OBJECT

public:
    explicit OvScintillaAutoCompleteWorkingThread(QObject* parent = nullptr);
    ~OvScintillaAutoCompleteWorkingThread() override;

    void setText(const QString& text);
    void setWords(const std::vector<std::string>& words);
    void addWord(const std::string& word);

signals:
    void sourceCreated(boost::shared_ptr<OvScintillaAutoCompleteSource> source);

protected:
    void run() override;

private:
    boost::shared_ptr<OvScintillaAutoCompleteSource> m_source;
    QString m_text;
    std::vector<std::string> m_words;
};
