#include "BvRedirectedStreamBuffer.h"

#include "BvApplicationManager.h"
#include "BvTerminal.h"

#include <QMetaObject>

#include <algorithm>
#include <climits>

BvRedirectedStreamBuffer::BvRedirectedStreamBuffer(BvTerminal* terminal, int level)
    : m_terminal(terminal), m_level(level)
{
}

bool BvRedirectedStreamBuffer::deliveryOn() const
{
    return m_terminal != nullptr && BvApplicationManager::instance().isTerminalOutputEnabled();
}

void BvRedirectedStreamBuffer::deliver(const QString& text)
{
    // Direct on the GUI thread, queued with a copy of the text from any other thread.
    QMetaObject::invokeMethod(m_terminal, "writeMessage", Qt::AutoConnection, Q_ARG(QString, text),
                              Q_ARG(int, m_level));
}

BvRedirectedStreamBuffer::int_type BvRedirectedStreamBuffer::overflow(int_type ch)
{
    if (!traits_type::eq_int_type(ch, traits_type::eof()) && deliveryOn())
    {
        // A lone byte above ASCII is part of a multi-byte character that cannot be decoded alone.
        const unsigned char byte = static_cast<unsigned char>(traits_type::to_char_type(ch));
        deliver(byte < 0x80 ? QString(QChar(byte)) : QString(QChar(QChar::ReplacementCharacter)));
    }
    setp(nullptr, nullptr);
    return traits_type::not_eof(ch);
}

std::streamsize BvRedirectedStreamBuffer::xsputn(const char* s, std::streamsize n)
{
    if (n > 0 && deliveryOn())
    {
        // QString sizes are int: a (theoretical) larger run goes as several messages.
        for (std::streamsize done = 0; done < n;)
        {
            const int part = static_cast<int>(std::min<std::streamsize>(n - done, INT_MAX));
            deliver(QString::fromUtf8(s + done, part));
            done += part;
        }
    }
    return n;
}
