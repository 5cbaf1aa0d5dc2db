/*
 * Reads stock tables into TStockTable texts and changes them through the named statements with
 * bound values. Read turns any query into column names plus rows of texts, with NULL as empty. The
 * write methods pass their values to ExecStatement as a map from parameter name to text and return
 * its result. StockInRemnant adds pieces to the lowest-ID remnant row of a size, or inserts a row,
 * and reports which for the booking journal. ImportMaterials checks each row before inserting it
 * inside one transaction, so a bad row stops the whole import.
 */
#include "stock/StockCatalog.h"

#include "data/UnitData.h"
#include "optimizer/NumText.h"
#include "stock/StockStatements.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;
using namespace StockStatements;

QString TStockTable::Text(qsizetype row, const QString& column) const
{
    const int c = Column(column);
    // An unknown column, a row out of range and a row too short for the column all give an empty
    // text rather than failing.
    if (row < 0 || row >= Rows.size() || c < 0 || c >= Rows[row].size())
        return {};
    return Rows[row][c];
}

namespace {

TStockTable Read(const QString& sql, const QMap<QString, QString>& params = {})
{
    TStockTable table;
    const auto q = OpenQuery(sql, params);
    // An inactive query gives a table with neither columns nor rows.
    if (!q->isActive())
        return table;
    const QSqlRecord record = q->record();
    const int n = record.count();
    for (int c = 0; c < n; ++c)
        table.Columns.append(record.fieldName(c));
    while (q->next()) {
        QStringList& row = table.Rows.emplace_back();
        row.reserve(n);
        for (int c = 0; c < n; ++c) {
            const QVariant v = q->value(c);
            row.append(v.isNull() ? QString() : v.toString());
        }
    }
    return table;
}

QMap<QString, QString> MaterialParams(const TMaterialInput& m)
{
    // The keys are the statements' parameter names; isComUse is stored as "1" or "0".
    return {{u"cateID"_s, m.CateID},
            {u"ylCode"_s, m.YlCode},
            {u"ylName"_s, m.YlName},
            {u"length"_s, m.Length},
            {u"kcl"_s, m.Kcl},
            {u"color"_s, m.Color},
            {u"bz"_s, m.Bz},
            {u"isComUse"_s, m.ComUse ? u"1"_s : u"0"_s},
            {u"width"_s, m.Width},
            {u"houdu"_s, m.Houdu},
            {u"price"_s, m.Price.isEmpty() ? u"0"_s : m.Price}};
}

} // namespace

TStockTable TStockCatalog::Categories()
{
    return Read(CateSelect);
}

bool TStockCatalog::AddCategory(const QString& name)
{
    return ExecStatement(CateInsert, {{u"cateName"_s, name}});
}

bool TStockCatalog::RenameCategory(const QString& cateID, const QString& name)
{
    return ExecStatement(CateUpdate, {{u"cateName"_s, name}, {u"cateID"_s, cateID}});
}

bool TStockCatalog::DeleteCategory(const QString& cateID)
{
    return ExecStatement(CateDelete, {{u"cateID"_s, cateID}});
}

TStockTable TStockCatalog::Materials(const QString& cateID)
{
    // An empty cateID lists every material that has a category.
    if (cateID.isEmpty())
        return Read(MaterialSelectAll);
    return Read(MaterialSelectCate, {{u"cateID"_s, cateID}});
}

int TStockCatalog::MaterialCount(const QString& cateID)
{
    const TStockTable t = Read(StockStatements::MaterialCount, {{u"cateID"_s, cateID}});
    // COUNT(*) gives one row; an empty table, as after a failed read, counts as 0.
    return t.Rows.isEmpty() ? 0 : t.Rows.front().value(0).toInt();
}

bool TStockCatalog::AddMaterial(const TMaterialInput& m)
{
    return ExecStatement(MaterialInsert, MaterialParams(m));
}

bool TStockCatalog::UpdateMaterial(const QString& ylID, const TMaterialInput& m)
{
    QMap<QString, QString> params = MaterialParams(m);
    params.insert(u"ylID"_s, ylID);
    return ExecStatement(MaterialUpdate, params);
}

bool TStockCatalog::DeleteMaterial(const QString& ylID)
{
    return ExecStatement(MaterialDelete, {{u"ylID"_s, ylID}});
}

TStockTable TStockCatalog::Remnants(const QString& ylID)
{
    return Read(RemnantSelect, {{u"ylID"_s, ylID}});
}

TStockCatalog::TStockIn TStockCatalog::StockInRemnant(const QString& ylID, const QString& length, const QString& width,
                                                      const QString& kcl)
{
    // One row of the size gains the pieces, so that a booking's journal names
    // every row it changed, even where old data holds the size twice.
    TStockIn result;
    const TStockTable found = Read(RemnantFind, {{u"ylID"_s, ylID}, {u"length"_s, length}, {u"width"_s, width}});
    // The first row found (the lowest ID under RemnantFind) takes the pieces; if that update
    // returns false, a new row is inserted instead.
    if (!found.Rows.isEmpty() &&
        ExecStatement(RemnantAddTo, {{u"kcl"_s, kcl}, {u"ID"_s, found.Rows.front().value(0)}})) {
        result.ID = found.Rows.front().value(0);
        return result;
    }
    // When the insert fails, Inserted is false and ID stays empty.
    result.Inserted =
        ExecStatement(RemnantInsert, {{u"kcl"_s, kcl}, {u"ylID"_s, ylID}, {u"length"_s, length}, {u"width"_s, width}});
    if (result.Inserted)
        result.ID = LastInsertId();
    return result;
}

bool TStockCatalog::SetRemnantCount(const QString& id, const QString& kcl)
{
    return ExecStatement(RemnantCountUpdate, {{u"kcl"_s, kcl}, {u"ID"_s, id}});
}

bool TStockCatalog::DeleteRemnant(const QString& id)
{
    return ExecStatement(RemnantDelete, {{u"ID"_s, id}});
}

QString TStockCatalog::ContainsPattern(const QString& key)
{
    QString escaped;
    escaped.reserve(key.size() + 2);
    // Each "\", "%" or "_" gets a backslash, the ESCAPE character of the pick statements: key
    // "5%_a" gives "%5\%\_a%".
    for (const QChar c : key) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

TStockTable TStockCatalog::Pick(const QString& key, bool materialsOnly)
{
    // The key is trimmed first, so spaces around it do not narrow the search.
    return Read(materialsOnly ? PickMaterials : PickAll, {{u"key"_s, ContainsPattern(key.trimmed())}});
}

const QStringList& TStockCatalog::ImportRoles()
{
    // Role r is stored under fields[r] in ImportMaterials, so this order and that list go
    // together.
    static const QStringList roles = {u"代码"_s,   u"原材名称"_s, u"长度"_s, u"宽度"_s,
                                      u"库存量"_s, u"颜色"_s,     u"备注"_s};
    return roles;
}

int TStockCatalog::ImportMaterials(const QString& cateID, const QList<QStringList>& rows, const QList<int>& roleColumns,
                                   int firstRow)
{
    const QStringList& roles = ImportRoles();
    const QStringList fields = {u"ylCode"_s, u"ylName"_s, u"length"_s, u"width"_s, u"kcl"_s, u"color"_s, u"bz"_s};
    TDbTransaction transaction;
    int inserted = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Row names count from firstRow: with firstRow 2, rows[0] is named "2" and rows[3] is
        // named "5".
        const QString rowName = QString::number(firstRow + int(i));
        QMap<QString, QString> params = {{u"cateID"_s, cateID}};
        for (qsizetype r = 0; r < roles.size(); ++r) {
            // Roles past the end of a short roleColumns are treated as unmapped, like -1.
            const int column = r < roleColumns.size() ? roleColumns[r] : -1;
            QString cell = column >= 0 ? rows[i].value(column).trimmed() : QString();
            // The throw leaves both loops before this row's insert, so Commit is never reached.
            const auto refuse = [&](const QString& what) {
                throw TDbError(
                    u"第 %1 行“%2”列的“%3”%4，没有导入任何原材。"_s.arg(rowName, roles[r], QuotedValue(cell), what));
            };
            if (fields[r] == u"kcl"_s) {
                // An empty stock becomes 0 before the whole-number check, so an unmapped stock
                // column passes.
                if (cell.isEmpty())
                    cell = u"0"_s;
                if (!TextToInt(cell.toStdString()))
                    refuse(u"不是整数"_s);
            } else if ((fields[r] == u"length"_s || fields[r] == u"width"_s) && !TextToFloat(cell.toStdString())) {
                refuse(u"不是数字"_s);
            }
            params.insert(fields[r], cell);
        }
        try {
            // Only a true result counts as inserted; a database error is rethrown with the row's
            // name added.
            inserted += ExecStatement(MaterialImport, params) ? 1 : 0;
        } catch (const TDbError& e) {
            throw TDbError(u"第 %1 行无法导入，没有导入任何原材。\n"_s.arg(rowName) + e.Message());
        }
    }
    // Reached only when every row passed its checks and its insert.
    transaction.Commit();
    return inserted;
}
