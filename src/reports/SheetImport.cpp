/*
 * Three independent helpers for the import dialogs: GridRows cuts rows to a fixed width,
 * GuessRoles maps header captions to roles, and RoleColumns turns per-column choices into a column
 * per role.
 */
#include "reports/SheetImport.h"

namespace SheetImport {

QList<QStringList> GridRows(const QList<QStringList>& sheetRows, bool skipHeader, int columns)
{
    QList<QStringList> rows;
    for (qsizetype r = skipHeader ? 1 : 0; r < sheetRows.size(); ++r) {
        const QStringList& cells = sheetRows[r];
        bool blank = true;
        // Missing cells count as blank, so a short row can end the list too. Rows after it are
        // dropped even if they are filled.
        for (int c = 0; c < 3 && blank; ++c)
            blank = cells.value(c).trimmed().isEmpty();
        if (blank)
            break;
        QStringList& row = rows.emplace_back(cells.mid(0, columns));
        while (row.size() < columns)
            row.append(QString());
    }
    return rows;
}

QList<int> RoleColumns(const QStringList& chosen, const QStringList& roles)
{
    QList<int> columns(roles.size(), -1);
    for (qsizetype c = 0; c < chosen.size(); ++c) {
        const qsizetype role = roles.indexOf(chosen[c]);
        if (role >= 0)
            columns[role] = int(c);
    }
    return columns;
}

QStringList GuessRoles(const QStringList& header, const QStringList& roles, const QList<QStringList>& names)
{
    const auto plain = [](const QString& text) {
        QString t = text.toLower();
        t.remove(u' ');
        t.remove(u'\u3000');
        t.remove(u'：');
        t.remove(u':');
        return t;
    };
    QStringList guessed(header.size());
    QList<bool> taken(roles.size(), false);
    for (qsizetype c = 0; c < header.size(); ++c) {
        const QString caption = plain(header[c]);
        if (caption.isEmpty())
            continue;
        for (qsizetype r = 0; r < roles.size(); ++r) {
            if (taken[r])
                continue;
            // Only the caption and the role are normalised; the usual names are matched as given,
            // so they must already be lower case with no blanks or colons. Here the first column
            // that names a role keeps it.
            if (plain(roles[r]) == caption || names.value(r).contains(caption)) {
                guessed[c] = roles[r];
                taken[r] = true;
                break;
            }
        }
    }
    return guessed;
}

} // namespace SheetImport
