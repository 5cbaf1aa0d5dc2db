/*
 * Names every SQL text the stock code runs, as parameterised statements bound by name. Callers
 * read result columns by position, so the column order of each SELECT is part of its contract.
 * StockBooking takes kcl from column 1 of MaterialStock and RemnantStock, and the remnant's ylID
 * from column 2 of RemnantStock. The journal statements pair fxKcLog, one entry per booking with
 * its undone flag, with fxKcLogRow, one row for each stock row changed.
 */
#pragma once

// The statements on the material stock, named so that the tests run the very
// texts the program runs. Every value is bound; ids read back from the
// database are bound too, never spliced in.

#include <QString>

namespace StockStatements {

inline const QString CateSelect = QStringLiteral("SELECT cateID,cateName FROM fxYlCate");
inline const QString CateInsert = QStringLiteral("INSERT INTO fxYlcate(cateName) VALUES(:cateName)");
inline const QString CateUpdate = QStringLiteral("UPDATE fxYlcate SET cateName=:cateName WHERE cateID=:cateID");
inline const QString CateDelete = QStringLiteral("DELETE FROM fxYlcate WHERE cateID=:cateID");

// The inner join leaves out materials whose cateID matches no category row.
inline const QString MaterialSelectAll =
    QStringLiteral("SELECT ylID,ylCode,ylName,length,width,houdu,color,kcl,bz,isComUse,fxYlinfo.cateID,cateName,price "
                   "FROM fxYlinfo,fxYlCate WHERE fxYlinfo.cateID=fxYlCate.cateID");
// Appends to the join's WHERE, so the filtered list keeps the same columns in the same order.
inline const QString MaterialSelectCate = MaterialSelectAll + QStringLiteral(" AND fxYlinfo.cateID=:cateID");
// Counts by cateID alone, without the join, so a material is counted whether or not its category
// row exists.
inline const QString MaterialCount = QStringLiteral("SELECT COUNT(*) FROM fxYlinfo WHERE cateID=:cateID");
inline const QString MaterialInsert =
    QStringLiteral("INSERT INTO fxYlinfo(cateID,ylCode,ylName,length,kcl,color,bz,isComUse,width,houdu,price) "
                   "VALUES(:cateID,:ylCode,:ylName,:length,:kcl,:color,:bz,:isComUse,:width,:houdu,:price)");
inline const QString MaterialUpdate = QStringLiteral(
    "UPDATE fxYlinfo SET cateID=:cateID,ylCode=:ylCode,ylName=:ylName,length=:length,kcl=:kcl,color=:color,bz=:bz,"
    "isComUse=:isComUse,width=:width,houdu=:houdu,price=:price WHERE ylID=:ylID");
inline const QString MaterialDelete = QStringLiteral("DELETE FROM fxYlinfo WHERE ylID=:ylID");

inline const QString RemnantSelect =
    QStringLiteral("SELECT ID,ylCode,ylName,length,width,kcl From vYuliao WHERE ylID=:ylID");
inline const QString RemnantInsert =
    QStringLiteral("INSERT INTO fxYuliao(ylID,kcl,length,width) VALUES(:ylID,:kcl,:length,:width)");
inline const QString RemnantCountUpdate = QStringLiteral("UPDATE fxYuliao SET kcl=:kcl WHERE ID=:ID");
inline const QString RemnantDelete = QStringLiteral("DELETE FROM fxYuliao WHERE ID=:ID");

// The material import: thickness, price and the 常用 flag keep their defaults.
inline const QString MaterialImport =
    QStringLiteral("INSERT INTO fxYlinfo(cateID,ylCode,ylName,length,width,kcl,color,bz) "
                   "VALUES(:cateID,:ylCode,:ylName,:length,:width,:kcl,:color,:bz)");

// The picker: the typed text is a bound pattern; "\" escapes "%", "_" and itself.
inline const QString PickAll =
    QStringLiteral("SELECT ylID,ylCode,ylName,length,width,houdu,price,kcl,cateName,color FROM vYCKC "
                   "WHERE ylName LIKE :key ESCAPE '\\' ORDER BY YI,length DESC");
inline const QString PickMaterials =
    QStringLiteral("SELECT ylID,ylCode,ylName,length,width,houdu,price,kcl,cateName,color FROM vYuanliao "
                   "WHERE ylName LIKE :key ESCAPE '\\' ORDER BY YI,length DESC");

// Booking a plan.
inline const QString MaterialDeduct = QStringLiteral("UPDATE fxYlinfo SET kcl=kcl-:kcl WHERE ylID=:ylID");
// Undo runs this with a negative kcl, which adds the count back; MaterialDeduct is used the same
// way.
inline const QString RemnantDeduct = QStringLiteral("UPDATE fxYuliao SET kcl=kcl-:kcl WHERE ID=:ID");
inline const QString MaterialStock = QStringLiteral("SELECT ylName,kcl FROM fxYlinfo WHERE ylID=:ylID");
// Column order matters: ylName, kcl, ylID, length, width are read by position.
inline const QString RemnantStock = QStringLiteral("SELECT ylName,kcl,ylID,length,width FROM vYuliao WHERE ID=:ID");
// The lowest ID wins when old data holds the same size twice, so repeated stock-ins keep adding to
// one row.
inline const QString RemnantFind =
    QStringLiteral("SELECT ID FROM fxYuliao WHERE ylID=:ylID AND length=:length AND width=:width ORDER BY ID LIMIT 1");
inline const QString RemnantAddTo = QStringLiteral("UPDATE fxYuliao SET kcl=kcl+:kcl WHERE ID=:ID");
inline const QString LogInsert =
    QStringLiteral("INSERT INTO fxKcLog(logTime,kind,project,planKey) VALUES(:logTime,:kind,:project,:planKey)");
inline const QString LogRowInsert = QStringLiteral(
    "INSERT INTO fxKcLogRow(logID,tableName,rowID,delta,inserted) VALUES(:logID,:tableName,:rowID,:delta,:inserted)");
// The newest entry not undone, so a plan that was booked, undone and booked again reports the
// latest time.
inline const QString LogFindPlan = QStringLiteral(
    "SELECT logTime FROM fxKcLog WHERE kind=:kind AND planKey=:planKey AND undone=0 ORDER BY logID DESC LIMIT 1");
// The highest logID not undone, so repeated undos step back through the bookings newest first.
inline const QString LogLast =
    QStringLiteral("SELECT logID,logTime,kind,project FROM fxKcLog WHERE undone=0 ORDER BY logID DESC LIMIT 1");
// With no ORDER BY, the rows come back in whatever order the database gives.
inline const QString LogRows =
    QStringLiteral("SELECT tableName,rowID,delta,inserted FROM fxKcLogRow WHERE logID=:logID");
// The undone=0 condition makes a second marking change no row, which Undo treats as already
// undone.
inline const QString LogUndone = QStringLiteral("UPDATE fxKcLog SET undone=1 WHERE logID=:logID AND undone=0");
// The kcl=0 condition keeps a row that has gained pieces since the booking.
inline const QString RemnantEmptyDelete = QStringLiteral("DELETE FROM fxYuliao WHERE ID=:ID AND kcl=0");

} // namespace StockStatements
