/*
 * Holds a message with the raising place and renders both as text. what() hands out the stored
 * string's buffer, which lives as long as the exception object.
 */
#include "BvException.h"

BvException::BvException(const char* message, const char* file, int line, const char* function)
    : m_message(message ? message : "Unknown exception"), m_file(file), m_line(line), m_function(function)
{
}

// No null fallback here: an empty message string stays empty.
BvException::BvException(const std::string& message, const char* file, int line, const char* function)
    : m_message(message), m_file(file), m_line(line), m_function(function)
{
}

const char* BvException::what() const noexcept
{
    return m_message.c_str();
}

std::string BvException::toString() const
{
    std::string text = "Bv exception: " + m_message;
    if (m_function)
    {
        text += "\nFunction: ";
        text += m_function;
        // The file and line print only under a known function, so an exception with a file but no
        // function shows the message alone.
        if (m_file)
        {
            text += "\nFile: ";
            text += m_file;
            text += ", Line: " + std::to_string(m_line);
        }
    }
    return text;
}
