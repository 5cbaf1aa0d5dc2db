/*
 * Books plans against the stock tables, with one database transaction per booking, and journals
 * every stock row it changes. Needs folds a plan's sheets into one count per stock id. Ids that
 * start with "Y" name remnant rows and the others name material rows. Shortfalls compares those
 * counts with stock, Deduct subtracts them and StockIn adds remnant rows. TJournal writes one
 * fxKcLog entry per booking when the first row changes, then one fxKcLogRow with the signed delta
 * for each row. Undo reads those rows back and applies each delta in reverse, so it relies on
 * every change having gone through TJournal.
 */
#include "stock/StockBooking.h"

#include "base/Clock.h"
#include "data/UnitData.h"
#include "stock/StockCatalog.h"
#include "stock/StockStatements.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;
using namespace StockStatements;

const QString TStockBooking::DeductKind = u"冲减库存"_s;
const QString TStockBooking::StockInKind = u"余料入库"_s;

namespace {

const QString MaterialTable = u"fxYlinfo"_s;
const QString RemnantTable = u"fxYuliao"_s;

bool IsRemnant(const QString& dbID)
{
    // A "Y" prefix marks a remnant; the rest of the id, taken with mid(1), is the remnant table's
    // ID.
    return dbID.startsWith(u'Y');
}

// What the plan takes of each stock id, in plan order; hand-typed sheets left out.
QList<std::pair<QString, qint64>> Needs(const TD2RSchame& plan)
{
    QList<std::pair<QString, qint64>> needs;
    for (const TD2RGene& g : plan) {
        const QString id = QString::fromStdString(g.DbID);
        // "-1" is the id of a hand-typed sheet, which has no stock row to change.
        if (id == u"-1"_s)
            continue;
        // Merges repeated ids and keeps the order in which each first appears: sheets A×2, B×1,
        // A×3 give (A,5), (B,1).
        auto it = std::find_if(needs.begin(), needs.end(), [&](const auto& n) { return n.first == id; });
        if (it == needs.end())
            needs.append({id, g.Count});
        else
            it->second += g.Count;
    }
    return needs;
}

// The first row of a query, its columns as texts; empty when there is none.
// A read that fails throws: a booking must not take a failed read for a
// missing row and go on with the rest.
QStringList FirstRow(const QString& sql, const QMap<QString, QString>& params)
{
    TsysData& data = TsysData::Current();
    QString reason;
    if (!data.EnsureOpen(&reason))
        throw TDbError(data.FaultMessage(reason));
    QSqlQuery q(data.Connection());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    // Binding stops once prepare has failed; each key gets a ":" prefix, so key "ylID" binds
    // ":ylID".
    for (auto it = params.begin(); ok && it != params.end(); ++it)
        q.bindValue(u':' + it.key(), it.value());
    if (!ok || !q.exec())
        throw TDbError(q.lastError().text() + u"\n"_s + sql);
    QStringList row;
    if (q.next())
        for (int c = 0; c < q.record().count(); ++c)
            row.append(q.value(c).isNull() ? QString() : q.value(c).toString());
    return row;
}

// The journal entry of a booking, made with its first changed row.
class TJournal {
public:
    TJournal(QString kind, QString project, QString planKey)
        : m_kind(std::move(kind)), m_project(std::move(project)), m_planKey(std::move(planKey))
    {
    }
    void Row(const QString& table, const QString& rowID, qint64 delta, bool inserted)
    {
        // The log entry is written lazily, so a booking that changes no row leaves no journal
        // entry at all.
        if (m_logID.isEmpty()) {
            ExecStatement(LogInsert, {{u"logTime"_s, Now().toString(u"yyyy-MM-dd hh:mm:ss"_s)},
                                      {u"kind"_s, m_kind},
                                      {u"project"_s, m_project},
                                      {u"planKey"_s, m_planKey}});
            // Read right after the log insert, before the row insert below adds another row.
            m_logID = LastInsertId();
        }
        ExecStatement(LogRowInsert, {{u"logID"_s, m_logID},
                                     {u"tableName"_s, table},
                                     {u"rowID"_s, rowID},
                                     {u"delta"_s, QString::number(delta)},
                                     {u"inserted"_s, inserted ? u"1"_s : u"0"_s}});
    }

private:
    QString m_kind;
    QString m_project;
    QString m_planKey;
    QString m_logID;
};

} // namespace

QString TStockBooking::PlanKey(const TD2RSchame& plan)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Each field is followed by a separator byte so that adjacent fields cannot run together; a
    // second byte closes each sheet, which makes grouping part of the key.
    const auto add = [&](const std::string& text) {
        hash.addData(QByteArrayView(text.data(), qsizetype(text.size())));
        hash.addData("\x1f");
    };
    // Numbers go through std::to_string, which keeps six decimals, so values that differ only
    // beyond that give the same key.
    const auto number = [&](double v) { add(std::to_string(v)); };
    for (const TD2RGene& g : plan) {
        add(g.DbID);
        add(g.Name);
        number(g.Length);
        number(g.Width);
        number(g.Count);
        for (const TRectEle& e : g.Eles) {
            number(e.No);
            number(e.X);
            number(e.Y);
            number(e.Length);
            number(e.Width);
        }
        hash.addData("\x1e");
    }
    // Hex text of the SHA-1 digest, 40 characters.
    return QString::fromLatin1(hash.result().toHex());
}

QString TStockBooking::BookedAt(const QString& kind, const QString& planKey)
{
    const QStringList row = FirstRow(LogFindPlan, {{u"kind"_s, kind}, {u"planKey"_s, planKey}});
    // TJournal stores "yyyy-MM-dd hh:mm:ss"; the first 16 characters cut it to the minute.
    return row.isEmpty() ? QString() : row.front().left(16);
}

QList<TStockBooking::TShortfall> TStockBooking::Shortfalls(const TD2RSchame& plan)
{
    QList<TShortfall> shortfalls;
    for (const auto& [id, need] : Needs(plan)) {
        const QStringList row =
            IsRemnant(id) ? FirstRow(RemnantStock, {{u"ID"_s, id.mid(1)}}) : FirstRow(MaterialStock, {{u"ylID"_s, id}});
        if (row.size() < 2)
            continue; // not in stock: the booking changes nothing there
        // Column 1 is kcl in both statements: a stock of 3 against a need of 5 is a shortfall, 5
        // against 5 is not. A remnant is named by ylName with length×width from columns 3 and 4.
        const qint64 stock = row[1].toLongLong();
        if (stock < need)
            shortfalls.append(
                {IsRemnant(id) ? row[0] + u" "_s + row.value(3) + u"×"_s + row.value(4) : row[0], stock, need});
    }
    return shortfalls;
}

int TStockBooking::Deduct(const TD2RSchame& plan, const QString& project)
{
    const QList<std::pair<QString, qint64>> needs = Needs(plan);
    TDbTransaction transaction;
    TJournal journal(DeductKind, project, PlanKey(plan));
    int changed = 0;
    for (const auto& [id, count] : needs) {
        const bool remnant = IsRemnant(id);
        // The id as its own table knows it, with the "Y" stripped for a remnant.
        const QString row = remnant ? id.mid(1) : id;
        const QMap<QString, QString> params = {{u"kcl"_s, QString::number(count)},
                                               {remnant ? u"ID"_s : u"ylID"_s, row}};
        // An id that matches nothing in stock changes nothing.
        if (!ExecStatement(remnant ? RemnantDeduct : MaterialDeduct, params))
            continue;
        // Logged as a negative delta, e.g. -5; Undo runs the same deduct statement with it, so kcl
        // - (-5) puts the 5 back.
        journal.Row(remnant ? RemnantTable : MaterialTable, row, -count, false);
        ++changed;
    }
    // Commit is the last step, so an exception from any statement or journal write is thrown
    // before Commit is reached.
    transaction.Commit();
    return changed;
}

TStockBooking::TStockInResult TStockBooking::StockIn(const QList<TBinRow>& bins, const QString& project,
                                                     const QString& planKey)
{
    TStockInResult result;
    TDbTransaction transaction;
    TJournal journal(StockInKind, project, planKey);
    for (const TBinRow& b : bins) {
        if (b.DbID == u"-1"_s)
            continue;
        // A remnant cut from a remnant belongs to that remnant's material.
        const QString ylID = IsRemnant(b.DbID) ? FirstRow(RemnantStock, {{u"ID"_s, b.DbID.mid(1)}}).value(2) : b.DbID;
        // A vanished remnant and a material no longer in fxYlinfo both count as orphaned, not as
        // errors.
        if (ylID.isEmpty() || FirstRow(MaterialStock, {{u"ylID"_s, ylID}}).isEmpty()) {
            ++result.Orphaned;
            continue;
        }
        const TStockCatalog::TStockIn in = TStockCatalog::StockInRemnant(ylID, b.Length, b.Width, b.Count);
        // An empty ID means StockInRemnant changed no row, so this bin is neither journalled nor
        // counted.
        if (in.ID.isEmpty())
            continue;
        // A positive delta; the inserted flag tells Undo whether the row may be deleted once it is
        // empty again.
        journal.Row(RemnantTable, in.ID, b.Count.toLongLong(), in.Inserted);
        ++result.Booked;
    }
    transaction.Commit();
    return result;
}

std::optional<TStockBooking::TBooking> TStockBooking::LastBooking()
{
    const QStringList row = FirstRow(LogLast, {});
    // The row holds logID, logTime, kind and project in that order; an empty journal gives no row.
    if (row.size() < 4)
        return std::nullopt;
    return TBooking{row[0], row[1].left(16), row[2], row[3]};
}

void TStockBooking::Undo(const TBooking& booking)
{
    TDbTransaction transaction;
    // Marked first, inside the transaction: a booking is undone once, even
    // with two programs on the database.
    if (!ExecStatement(LogUndone, {{u"logID"_s, booking.LogID}}))
        throw TDbError(u"这次库存操作已经撤销过了，库存没有改动。"_s);
    struct TChange {
        QString Table;
        QString RowID;
        QString Delta;
        bool Inserted;
    };
    QList<TChange> changes;
    {
        QSqlQuery q(TsysData::Current().Connection());
        q.setForwardOnly(true);
        if (!q.prepare(LogRows))
            throw TDbError(q.lastError().text());
        q.bindValue(u":logID"_s, booking.LogID);
        if (!q.exec())
            throw TDbError(q.lastError().text());
        while (q.next())
            changes.append(
                {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() == 1});
    }
    for (const TChange& c : changes) {
        // The table name comes from the journal; any table other than fxYlinfo is treated as
        // fxYuliao.
        const bool material = c.Table == MaterialTable;
        // The deduct statements reverse the logged delta: -5 from Deduct becomes +5, and +4 from
        // StockIn becomes -4.
        const bool back = material ? ExecStatement(MaterialDeduct, {{u"kcl"_s, c.Delta}, {u"ylID"_s, c.RowID}})
                                   : ExecStatement(RemnantDeduct, {{u"kcl"_s, c.Delta}, {u"ID"_s, c.RowID}});
        // A row deleted since cannot take its count back: nothing is undone then.
        if (!back)
            throw TDbError(u"%1 %2 已不在库存中，无法撤销这次库存操作，库存没有改动。"_s.arg(
                material ? u"原材"_s : u"余料"_s, c.RowID));
    }
    // Rows the booking made go again once they are empty, after all its
    // changes (one row may have taken several); pieces added since keep them.
    for (const TChange& c : changes)
        if (c.Table == RemnantTable && c.Inserted)
            ExecStatement(RemnantEmptyDelete, {{u"ID"_s, c.RowID}});
    // Reached only when the marking, every reversal and the deletes have all run without throwing.
    transaction.Commit();
}
