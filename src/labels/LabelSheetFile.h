#pragma once

// The cells of a spreadsheet file (.xls, .xlsx or csv) for the label data,
// row by row from the first worksheet.

#include <QList>
#include <QString>
#include <QStringList>

// False with the message for the user when the file cannot be read.
bool ReadLabelSheet(const QString& path, QList<QStringList>* rows, QString* error);
