/*
 * Holds the one SQLite connection to the program folder's database and the routines that run
 * statements on it. The constructor registers a uniquely named connection and makes it the
 * instance Current() returns. Nothing is opened until OpenQuery, ExecCommon or a TDbTransaction
 * calls EnsureOpen, which also runs the schema upgrade on first open. Change statements go through
 * the shared QueryCommon: SetSQL records the text and its markers, SetParam fills values by name,
 * and ExecCommon binds and runs them. A failed read is shown in a message box and gives back an
 * inactive query, while a failed change throws TDbError.
 */
#include "data/UnitData.h"

#include "base/Clock.h"
#include "data/DbSchema.h"
#include "optimizer/NumText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The instance Current() returns. Each constructor sets it, and only the destructor of that same
// instance clears it.
TsysData* g_current = nullptr;
// Gives each connection its own name, such as "kavo-1" and then "kavo-2", because Qt keeps its
// connections in a registry by name.
std::atomic<int> g_connections{0};

// Checked only in debug builds, and it passes while no QCoreApplication exists yet.
void AssertMainThread()
{
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
}

} // namespace

TsysData::TsysData() : m_path(QDir(ProgramFolder()).filePath(DbFileName))
{
    myCon = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"kavo-%1"_s.arg(++g_connections));
    // A URI in read-write mode: SQLite then refuses a missing file instead
    // of creating an empty one.
    myCon.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"_s);
    // FullyEncoded percent-encodes characters such as spaces in the path, so the appended
    // "?mode=rw" is read as the URI's query rather than as part of the file name.
    myCon.setDatabaseName(QUrl::fromLocalFile(m_path).toString(QUrl::FullyEncoded) + u"?mode=rw"_s);
    g_current = this;
}

TsysData::~TsysData()
{
    // The name is taken before the handle is dropped, and myCon is reset before removeDatabase so
    // that no live copy of the connection remains when Qt removes it.
    const QString name = myCon.connectionName();
    myCon.close();
    myCon = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    if (g_current == this)
        g_current = nullptr;
}

TsysData& TsysData::Current()
{
    if (!g_current)
        throw TDbError(u"数据模块尚未创建"_s);
    return *g_current;
}

bool TsysData::EnsureOpen(QString* reason)
{
    AssertMainThread();
    if (myCon.isOpen())
        return true;
    QString why;
    if (!QFileInfo::exists(m_path))
        why = u"找不到数据库文件"_s; // the message names the file
    else if (!myCon.open())
        why = myCon.lastError().text();
    else if (!TDbSchema::Upgrade(myCon, &why))
        myCon.close();
    if (reason)
        *reason = why;
    // The result comes from the connection's state, not from whether a reason was set.
    return myCon.isOpen();
}

void TsysData::Close()
{
    AssertMainThread();
    myCon.close();
}

std::unique_ptr<QSqlQuery> OpenQuery(const QString& sql)
{
    return OpenQuery(sql, {});
}

std::unique_ptr<QSqlQuery> OpenQuery(const QString& sql, const QMap<QString, QString>& params)
{
    TsysData& data = TsysData::Current();
    QString reason;
    if (!data.EnsureOpen(&reason)) {
        // Said once: the readers at start-up would otherwise repeat it box after box.
        if (reason != data.m_reported) {
            data.m_reported = reason;
            ShowInfo(data.FaultMessage(reason));
        }
        return std::make_unique<QSqlQuery>();
    }
    // Clearing the fault after a success lets the same fault be shown again if it comes back
    // later.
    data.m_reported.clear();
    auto query = std::make_unique<QSqlQuery>(data.Connection());
    // Forward-only lets the driver step through rows without caching them, so callers can only
    // move on with next().
    query->setForwardOnly(true);
    bool ok = query->prepare(sql);
    // Binding stops once prepare has failed. The keys are given without the colon, which is added
    // here.
    for (auto it = params.begin(); ok && it != params.end(); ++it)
        query->bindValue(u':' + it.key(), it.value());
    // The query is returned even on failure, with isActive() false, so a loop that tests
    // isActive() reads no rows.
    if (!ok || !query->exec())
        ShowInfo(data.FaultMessage(query->lastError().text()));
    return query;
}

TDbTransaction::TDbTransaction()
{
    TsysData& data = TsysData::Current();
    QString reason;
    if (!data.EnsureOpen(&reason))
        throw TDbError(data.FaultMessage(reason));
    if (!data.Connection().transaction())
        throw TDbError(data.Connection().lastError().text());
    // Set only once the transaction has begun, so the destructor never rolls back one that was not
    // started.
    m_open = true;
}

TDbTransaction::~TDbTransaction()
{
    if (m_open)
        TsysData::Current().Connection().rollback();
}

void TDbTransaction::Commit()
{
    QSqlDatabase& db = TsysData::Current().Connection();
    if (!db.commit()) {
        const QString reason = db.lastError().text();
        // After a failed commit the rollback is done here and m_open is cleared, so the destructor
        // does not roll back a second time.
        db.rollback();
        m_open = false;
        throw TDbError(reason);
    }
    m_open = false;
}

QString TsysData::FaultMessage(const QString& reason) const
{
    return DbFailMessage + u"\n"_s + QDir::toNativeSeparators(m_path) + u"\n"_s + reason;
}

QString TsysData::ReadOnlyWarning() const
{
    const QFileInfo file(m_path);
    // A missing file gives no warning; EnsureOpen reports it as missing instead.
    if (!file.exists())
        return {};
    // Changes also need the folder, for the journal written beside the file.
    if (file.isWritable() && QFileInfo(file.absolutePath()).isWritable())
        return {};
    return u"数据库 %1 是只读的：设置、物料库存和标签的修改都无法保存。"_s.arg(QDir::toNativeSeparators(m_path));
}

void SetSQL(const QString& sql)
{
    // All of QueryCommon is reset, so no value from the previous statement carries over. For
    // example, "UPDATE t SET kcl=kcl-:kcl WHERE id=:id" gives Markers [kcl, id] and Arithmetic
    // [kcl].
    TsysData::TCommon& common = TsysData::Current().QueryCommon;
    common.Text = sql;
    common.Values.clear();
    common.Markers.clear();
    common.Arithmetic.clear();
    static const QRegularExpression marker(u":([A-Za-z_][A-Za-z0-9_]*)"_s);
    // A marker that appears more than once is listed once.
    for (const QRegularExpressionMatch& m : marker.globalMatch(sql))
        if (!common.Markers.contains(m.captured(1)))
            common.Markers.append(m.captured(1));
    // A marker counts as arithmetic only when an operator comes right before its colon, with
    // spaces allowed between them.
    static const QRegularExpression arithmetic(u"[-+*/]\\s*:([A-Za-z_][A-Za-z0-9_]*)"_s);
    for (const QRegularExpressionMatch& m : arithmetic.globalMatch(sql))
        common.Arithmetic.append(m.captured(1));
}

void SetParam(const QString& name, const QString& value)
{
    TsysData::TCommon& common = TsysData::Current().QueryCommon;
    // Only names that appear in the statement are accepted. Setting the same name twice keeps the
    // last value.
    if (!common.Markers.contains(name))
        throw TDbError(u"语句中没有参数 %1：%2"_s.arg(name, common.Text));
    common.Values[name] = value;
}

bool ExecCommon()
{
    TsysData& data = TsysData::Current();
    const TsysData::TCommon& common = data.QueryCommon;
    QString reason;
    if (!data.EnsureOpen(&reason))
        throw TDbError(data.FaultMessage(reason));
    QSqlQuery query(data.Connection());
    if (!query.prepare(common.Text))
        throw TDbError(query.lastError().text() + u"\n"_s + common.Text);
    // Every marker must have a value before anything runs, so a statement with a missing value is
    // refused without changing anything.
    for (const QString& name : common.Markers) {
        if (!common.Values.contains(name))
            throw TDbError(u"参数 %1 没有值：%2"_s.arg(name, common.Text));
        const QString value = common.Values.value(name);
        // SQLite would count a text that is no number as 0 in "kcl=kcl-:kcl";
        // refuse it as any database that converts the text would.
        if (common.Arithmetic.contains(name) && !TextToFloat(value.trimmed().toStdString()))
            throw TDbError(u"“%1” 不是有效的数字\n%2"_s.arg(value, common.Text));
        query.bindValue(u':' + name, value);
    }
    if (!query.exec())
        throw TDbError(query.lastError().text() + u"\n"_s + common.Text);
    // An UPDATE that matches no row gives false without an error.
    return query.numRowsAffected() > 0;
}

bool ExecStatement(const QString& sql, const QMap<QString, QString>& params)
{
    // This overwrites QueryCommon, so any statement still being built with SetSQL and SetParam is
    // lost.
    SetSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        SetParam(it.key(), it.value());
    return ExecCommon();
}

QString LastInsertId()
{
    QSqlQuery q(TsysData::Current().Connection());
    return q.exec(u"SELECT last_insert_rowid()"_s) && q.next() ? q.value(0).toString() : QString();
}

QString NowStamp()
{
    return Now().toString(u"yyyyMMddhhmmss"_s);
}

QString FieldText(const QSqlQuery& query, const char* column)
{
    const QVariant v = query.value(QLatin1StringView(column));
    return v.isNull() ? QString() : v.toString();
}
