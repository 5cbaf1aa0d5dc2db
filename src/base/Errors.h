#pragma once

// The one error class of the program: a refused database statement, a file
// that cannot be read or written, an input cell that does not convert. Its
// text is a message for the user; RunCommand shows it.

#include <QString>

#include <stdexcept>

// A value quoted in a message, cut to 40 characters: a hostile file or a
// pasted cell may hold megabytes in one.
inline QString QuotedValue(const QString& text)
{
    constexpr qsizetype Longest = 40;
    return text.size() <= Longest ? text : text.left(Longest) + QStringLiteral("…");
}

class TError : public std::runtime_error {
public:
    explicit TError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};
