#pragma once

// GoogleTest shows Qt texts and byte arrays as quoted text in a failure
// instead of their raw bytes. GoogleTest finds PrintTo by argument-dependent
// lookup, so every file that compares them includes this before its first
// comparison; lists and other containers of them print through it too.

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <ostream>
#include <string_view>

namespace QtPrinters {

// Quotes, backslashes and control bytes escaped as in C; bytes from 0x80 on
// pass as they are (UTF-8) or escaped (bytes of any other encoding).
inline void PrintQuoted(std::string_view bytes, bool escapeHigh, std::ostream* os)
{
    *os << '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            *os << "\\\"";
            break;
        case '\\':
            *os << "\\\\";
            break;
        case '\n':
            *os << "\\n";
            break;
        case '\r':
            *os << "\\r";
            break;
        case '\t':
            *os << "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F || (escapeHigh && byte >= 0x80)) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                *os << hex;
            } else {
                *os << c;
            }
        }
    }
    *os << '"';
}

} // namespace QtPrinters

inline void PrintTo(const QString& text, std::ostream* os)
{
    const QByteArray utf8 = text.toUtf8();
    QtPrinters::PrintQuoted(std::string_view(utf8.constData(), size_t(utf8.size())), false, os);
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    QtPrinters::PrintQuoted(std::string_view(bytes.constData(), size_t(bytes.size())), true, os);
}
