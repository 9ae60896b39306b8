#include "OvScintillaAutoCompleteWorkingThread.h"

#include <boost/make_shared.hpp>

OvScintillaAutoCompleteWorkingThread::OvScintillaAutoCompleteWorkingThread(QObject* parent) : QThread(parent)
{
    // The source reaches the receiver through a queued signal: make sure its type is known by name
    // even when the host never registered the library's types.
    qMetaTypeId<boost::shared_ptr<OvScintillaAutoCompleteSource>>();
}

OvScintillaAutoCompleteWorkingThread::~OvScintillaAutoCompleteWorkingThread()
{
    wait();
}

void OvScintillaAutoCompleteWorkingThread::setText(const QString& text)
{
    m_text = text;
}

void OvScintillaAutoCompleteWorkingThread::setWords(const std::vector<std::string>& words)
{
    m_words = words;
}

void OvScintillaAutoCompleteWorkingThread::addWord(const std::string& word)
{
    m_words.push_back(word);
}

void OvScintillaAutoCompleteWorkingThread::run()
{
    m_source = boost::make_shared<OvScintillaAutoCompleteSource>();
    m_source->begin();
    m_source->addMany(m_text);
    for (const std::string& word : m_words)
        m_source->add(word);
    m_source->finish();
    emit sourceCreated(m_source);
}
