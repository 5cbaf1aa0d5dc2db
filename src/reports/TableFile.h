#pragma once

// A table of texts written for a spreadsheet program, in the form the file's
// name asks for: ".xlsx" a workbook (through libxlsxwriter), anything else
// tab-separated GBK text as the list exports have always been.

#include <QList>
#include <QString>
#include <QStringList>

// Saved whole or not at all; false with the reason in error.
bool WriteTableFile(const QString& path, const QStringList& captions, const QList<QStringList>& rows, QString* error);
// The workbook alone: the captions in bold on the first row, the rows
// below, texts that are numbers as numbers.
bool WriteXlsxTable(const QString& path, const QStringList& captions, const QList<QStringList>& rows, QString* error);
