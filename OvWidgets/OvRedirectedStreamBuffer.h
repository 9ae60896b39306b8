#pragma once

#include "OvWidgetsExport.h"

#include <mutex>
#include <streambuf>

class OvTerminalWidget;

// Stands in for a standard stream's buffer while a terminal widget shows that stream: every write
// goes at once (no buffer of its own) to the widget's `writeMessage`, directly on the widget's
// thread and queued from any other. Once detached from its widget it drops what is written, so a
// stream or a writer thread that still holds it stays safe.
class OVWIDGETS_EXPORT OvRedirectedStreamBuffer : public std::basic_streambuf<char>
{
public:
    // stream: 0 std::cout, 1 std::cerr, 2 std::clog (the message format passed on).
    OvRedirectedStreamBuffer(OvTerminalWidget* widget, int stream);
    OvRedirectedStreamBuffer(const OvRedirectedStreamBuffer&) = delete;
    OvRedirectedStreamBuffer& operator=(const OvRedirectedStreamBuffer&) = delete;

    // From now on writes are dropped; returns after any write that reached the widget's queue.
    void detach();

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    void write(const char* bytes, std::streamsize count);

    std::mutex m_mutex;
    OvTerminalWidget* m_widget;
    int m_stream;
};
