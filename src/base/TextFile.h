#pragma once

// Text files as the program writes them: in GBK with the euro sign of Windows
// (code page 936), saved whole or not at all.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Text in the program's file encoding (GB18030, a superset of GBK, with the
// euro sign as the single byte 0x80 as Windows writes it) and back. ok is
// false when the text could not be encoded whole.
QByteArray EncodeGbk(const QString& text, bool* ok = nullptr);
QString DecodeGbk(const QByteArray& bytes, bool* ok = nullptr);

// A table as spreadsheet text: the captions separated by tabs, an empty
// line, then one line per row of cells separated by tabs; CR LF after every
// line.
QString TabText(const QStringList& captions, const QList<QStringList>& rows);

// The one safe save: the bytes go to a file beside the target, which replaces
// the target only when all were written, so a failure leaves an existing file
// whole. Only a plain file or a new name is written: a pipe or a device of
// that name is refused, not replaced. False with the reason in error.
bool SaveWhole(const QString& path, const QByteArray& bytes, QString* error);

// Text encoded and saved whole; a text that cannot be encoded whole is
// refused before anything is written.
bool WriteGbkFile(const QString& path, const QString& text, QString* error);
