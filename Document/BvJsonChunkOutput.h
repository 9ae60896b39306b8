#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// A RapidJSON output stream that gathers the text in a buffer of 64 KiB and hands each full buffer
// to a sink, so a document of any size is written with a fixed amount of memory. The sink may raise
// (a failed write); the text handed over before is then all there is.
class BvJsonChunkOutput
{
public:
    using Ch = char;
    using Sink = std::function<void(const char* data, std::size_t size)>;

    explicit BvJsonChunkOutput(Sink sink) : m_sink(std::move(sink)), m_buffer(chunkBytes) {}

    void Put(char c)
    {
        if (m_used == chunkBytes)
            Flush();
        m_buffer[m_used++] = c;
    }
    // Hands what the buffer holds to the sink; the writer calls it once the document is complete.
    void Flush()
    {
        const std::size_t used = m_used;
        m_used = 0;
        if (used > 0)
            m_sink(m_buffer.data(), used);
    }

private:
    static constexpr std::size_t chunkBytes = 64 * 1024;

    Sink m_sink;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};
