#pragma once

// What another program reads from a workbook we wrote: tests/reports/sheet_facts.py
// (xlrd and Gnumeric for .xls, openpyxl for .xlsx), as JSON.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QtGlobal>

// Empty when the reader failed; its complaint goes to the test's log.
inline QJsonObject SheetFacts(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KAVO_TEST_DATA) + QStringLiteral("/../reports/sheet_facts.py"), path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}
