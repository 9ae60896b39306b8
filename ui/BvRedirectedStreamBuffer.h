#pragma once

#include <QString>

#include <streambuf>

class BvTerminal;

// A standard stream buffer without storage that hands every write to the message terminal as one
// message of its level (0 std::cout, 1 std::cerr, 2 std::clog). Safe from any thread: delivery goes
// through Qt's meta-call system. Text written while terminal output is off is dropped.
class BvRedirectedStreamBuffer : public std::streambuf
{
public:
    // terminal is lent and must outlive the buffer (the terminal owns its buffers).
    BvRedirectedStreamBuffer(BvTerminal* terminal, int level);

protected:
    // Single characters: a stream's formatted numbers, std::endl, put().
    int_type overflow(int_type ch) override;
    // Runs of characters: one inserted string is one message.
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    bool deliveryOn() const;
    void deliver(const QString& text);

    BvTerminal* m_terminal;
    int m_level;
};
