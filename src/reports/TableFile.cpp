#include "reports/TableFile.h"

#include "base/TextFile.h"
#include "optimizer/NumText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

bool WriteTableFile(const QString& path, const QStringList& captions, const QList<QStringList>& rows, QString* error)
{
    if (path.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return WriteXlsxTable(path, captions, rows, error);
    return WriteGbkFile(path, TabText(captions, rows), error);
}

bool WriteXlsxTable(const QString& path, const QStringList& captions, const QList<QStringList>& rows, QString* error)
{
    // The writer makes the file itself: it is made beside the target under a
    // name of its own and then saved over the target whole.
    const QFileInfo target(path);
    const QString temp =
        QDir(target.absolutePath()).filePath(u".kavo-"_s + QUuid::createUuid().toString(QUuid::Id128) + u".xlsx"_s);
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook* book = workbook_new(tempName.constData());
    if (!book) {
        if (error)
            *error = u"无法保存文件 %1：无法在该文件夹中写入"_s.arg(path);
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    for (qsizetype c = 0; c < captions.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), captions[c].toUtf8().constData(), bold);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const auto row = lxw_row_t(r + 1);
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QString& text = rows[r][c];
            if (text.isEmpty())
                continue;
            if (const auto number = TextToFloat(text.toStdString()))
                worksheet_write_number(sheet, row, lxw_col_t(c), *number, nullptr);
            else
                worksheet_write_string(sheet, row, lxw_col_t(c), text.toUtf8().constData(), nullptr);
        }
    }
    const lxw_error closed = workbook_close(book);
    QFile file(temp);
    const bool read = closed == LXW_NO_ERROR && file.open(QIODevice::ReadOnly);
    const QByteArray bytes = read ? file.readAll() : QByteArray();
    file.close();
    QFile::remove(temp);
    if (!read) {
        if (error)
            *error = u"无法保存文件 %1：%2"_s.arg(path, QString::fromUtf8(lxw_strerror(closed)));
        return false;
    }
    return SaveWhole(path, bytes, error);
}
