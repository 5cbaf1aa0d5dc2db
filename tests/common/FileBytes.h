#pragma once

// Files as other programs see them: their bytes, and the rows of an SQLite
// database read by Python's sqlite3, not by our own code.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>

// Empty when the file cannot be read.
inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each row of the statement, its columns joined by "|"; failure receives
// Python's complaint when it could not read them.
inline QStringList SqliteRows(const QString& path, const QString& sql, QString* failure)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys\n"
                                 "for row in sqlite3.connect(sys.argv[1]).execute(sys.argv[2]):\n"
                                 "    print('|'.join(str(v) for v in row))\n"),
                  path, sql});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        *failure = QString::fromUtf8(python.readAllStandardError());
        if (failure->isEmpty())
            *failure = QStringLiteral("python3 did not finish");
        return {};
    }
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
