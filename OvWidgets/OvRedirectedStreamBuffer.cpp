#include "OvRedirectedStreamBuffer.h"

#include "OvTerminalWidget.h"

#include <QMetaObject>
#include <QString>
#include <QThread>
#include <algorithm>
#include <limits>

OvRedirectedStreamBuffer::OvRedirectedStreamBuffer(OvTerminalWidget* widget, int stream)
    : m_widget(widget), m_stream(stream)
{
}

void OvRedirectedStreamBuffer::detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_widget = nullptr;
}

OvRedirectedStreamBuffer::int_type OvRedirectedStreamBuffer::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    // A lone byte of 0x80 or above is no UTF-8 text and shows as the replacement character.
    const char byte = traits_type::to_char_type(ch);
    write(&byte, 1);
    return 0;
}

std::streamsize OvRedirectedStreamBuffer::xsputn(const char* s, std::streamsize n)
{
    if (n > 0)
        write(s, n);
    return n;
}

void OvRedirectedStreamBuffer::write(const char* bytes, std::streamsize count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    OvTerminalWidget* widget = m_widget;
    if (!widget)
        return;
    const int size = static_cast<int>(std::min<std::streamsize>(count, std::numeric_limits<int>::max()));
    const QString text = QString::fromUtf8(bytes, size);
    // On the widget's own thread the message is shown at once; the widget cannot go meanwhile, and
    // the lock is released because showing it may write to a stream again. From another thread the
    // message is queued under the lock, so it cannot be posted to a widget being destroyed.
    if (QThread::currentThread() == widget->thread())
        lock.unlock();
    QMetaObject::invokeMethod(widget, "writeMessage", Qt::AutoConnection, Q_ARG(QString, text),
                              Q_ARG(int, m_stream));
}
