#pragma once

#include <exception>
#include <string>

// The program's own exception: a message plus the place it was raised (source file, line and a
// short function name). Handlers at component boundaries turn it into text with toString().
class BvException : public std::exception
{
public:
    // file and function must be texts that live for the whole run (string literals, __FILE__);
    // they are not copied. Either may be null. A null message reads "Unknown exception".
    BvException(const char* message, const char* file, int line, const char* function);
    BvException(const std::string& message, const char* file, int line, const char* function);

    // The message. std::exception keeps no message on this platform, so it is stored here.
    const char* what() const noexcept override;

    const char* file() const { return m_file; }
    int line() const { return m_line; }
    const char* function() const { return m_function; }

    // "Bv exception: <message>", then "\nFunction: <function>" when a function is known and, only
    // then and when a file is known, "\nFile: <file>, Line: <line>". No line end at the end.
    std::string toString() const;

private:
    std::string m_message;
    const char* m_file;
    int m_line;
    const char* m_function;
};
