#pragma once

// What the import dialogs make of a spreadsheet's rows: the rows they show,
// and which column feeds which role.

#include <QList>
#include <QString>
#include <QStringList>

namespace SheetImport {

// The rows from the second on when the first is a header, up to the first
// row whose first three cells are blank; each cut or padded to columns cells.
QList<QStringList> GridRows(const QList<QStringList>& sheetRows, bool skipHeader, int columns);

// For each role, the column whose choice names it; when several do, the
// right-hand one; -1 when none does.
QList<int> RoleColumns(const QStringList& chosen, const QStringList& roles);

// The role each header caption names (a role's caption or one of its usual
// names, compared without case and blanks), or empty; a role is guessed for
// one column only.
QStringList GuessRoles(const QStringList& header, const QStringList& roles, const QList<QStringList>& names);

} // namespace SheetImport
