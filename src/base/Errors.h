#pragma once

// The one error class of the program: a refused database statement, a file
// that cannot be read or written, an input cell that does not convert. Its
// text is a message for the user; RunCommand shows it.

#include <QString>

#include <stdexcept>

class TError : public std::runtime_error {
public:
    explicit TError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};
