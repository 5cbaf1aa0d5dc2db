#include "tools/DbBackup.h"

#include "base/Clock.h"
#include "data/DbSchema.h"
#include "data/UnitData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QStringList>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The tables every version of the program's database has had.
const QStringList ProgramTables = {u"fxPrm"_s,    u"DispSet"_s,  u"ShowSet"_s, u"fxYlCate"_s,
                                   u"fxYlinfo"_s, u"fxYuliao"_s, u"labmdal"_s, u"lblmx"_s};

// How long a copy waits for another program's write to end.
constexpr int BusyWaitMs = 10000;

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString Reason(int rc)
{
    const QString sqlite = QString::fromUtf8(sqlite3_errstr(rc));
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return u"磁盘空间不足（%1）"_s.arg(sqlite);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return u"数据库正被其他程序使用，请稍后再试（%1）"_s.arg(sqlite);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return u"数据库文件已损坏（%1）"_s.arg(sqlite);
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return u"没有写入的权限（%1）"_s.arg(sqlite);
    case SQLITE_IOERR:
        return u"读写文件出错（%1）"_s.arg(sqlite);
    case SQLITE_CANTOPEN:
        return u"无法打开文件（%1）"_s.arg(sqlite);
    default:
        return sqlite;
    }
}

// One connection of our own, closed with the object.
class TConnection final {
public:
    TConnection(const QString& path, int flags)
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (m_rc == SQLITE_OK)
            sqlite3_busy_timeout(m_db, BusyWaitMs);
    }
    ~TConnection() { sqlite3_close(m_db); }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;
    bool IsOpen() const { return m_rc == SQLITE_OK; }
    int Code() const { return m_rc; }
    sqlite3* Handle() const { return m_db; }
    // The first column of the first row, or the reason in error.
    QString Value(const char* sql, QString* error) const
    {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        QString value;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_OK && error)
            *error = Reason(rc);
        return value;
    }
    QStringList Tables() const
    {
        QStringList names;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &statement, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                names.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
        sqlite3_finalize(statement);
        return names;
    }

private:
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_ERROR;
};

// A file being written beside its target: removed unless it took the
// target's place.
class TPartFile final {
public:
    explicit TPartFile(const QString& target)
        : m_path(target + u".part-"_s + QUuid::createUuid().toString(QUuid::Id128).left(8))
    {
    }
    ~TPartFile()
    {
        if (m_path.isEmpty())
            return;
        QFile::remove(m_path);
        QFile::remove(m_path + u"-journal"_s);
    }
    TPartFile(const TPartFile&) = delete;
    TPartFile& operator=(const TPartFile&) = delete;
    const QString& Path() const { return m_path; }

    // Renames the file over target, replacing it in one step.
    void Replace(const QString& target)
    {
        if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0)
            throw TBackupError(u"无法写入 %1：%2"_s.arg(Native(target), QString::fromLocal8Bit(std::strerror(errno))));
        m_path.clear();
        // The rename itself is on disk once the folder is.
        const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }

private:
    QString m_path;
};

// Copies the main database of source into a new file at path, some pages at
// a time, so that the caller's progress can keep a window alive; from and to
// are the percents this copy reports between. SQLite holds a read lock
// during each step only and starts again when another connection changed the
// source in between, so the copy is always one consistent state.
void CopyPages(sqlite3* source, const QString& path, const TCopyProgress& progress, int from, int to)
{
    const TConnection target(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!target.IsOpen())
        throw TBackupError(u"无法创建 %1：%2"_s.arg(Native(path), Reason(target.Code())));
    sqlite3_backup* backup = sqlite3_backup_init(target.Handle(), "main", source, "main");
    if (!backup)
        throw TBackupError(Reason(sqlite3_errcode(target.Handle())));
    auto finish = qScopeGuard([&backup] { sqlite3_backup_finish(backup); });
    int pages = 16; // until the size is known
    QElapsedTimer busy;
    for (;;) {
        const int rc = sqlite3_backup_step(backup, pages);
        if (rc == SQLITE_DONE) {
            if (progress)
                progress(to);
            break;
        }
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (!busy.isValid())
                busy.start();
            else if (busy.hasExpired(BusyWaitMs))
                throw TBackupError(Reason(rc));
            sqlite3_sleep(20);
            continue;
        }
        if (rc != SQLITE_OK)
            throw TBackupError(Reason(rc));
        busy.invalidate();
        const int total = sqlite3_backup_pagecount(backup);
        // About a hundred steps, none long enough to be felt.
        pages = std::clamp(total / 100, 16, 1024);
        if (progress && total > 0)
            progress(from + int(qint64(to - from) * (total - sqlite3_backup_remaining(backup)) / total));
    }
    finish.dismiss();
    const int rc = sqlite3_backup_finish(backup);
    if (rc != SQLITE_OK)
        throw TBackupError(Reason(rc));
}

// Puts the database at path into the one the connection has open, all pages
// in one of SQLite's transactions: every other connection to that file sees
// the new data at once, and a crash leaves the old or the new database whole.
void CopyInto(sqlite3* destination, const QString& path)
{
    const TConnection source(path, SQLITE_OPEN_READONLY);
    if (!source.IsOpen())
        throw TBackupError(Reason(source.Code()));
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source.Handle(), "main");
    if (!backup)
        throw TBackupError(Reason(sqlite3_errcode(destination)));
    auto finish = qScopeGuard([&backup] { sqlite3_backup_finish(backup); });
    QElapsedTimer busy;
    busy.start();
    for (;;) {
        const int rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_DONE)
            break;
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && !busy.hasExpired(BusyWaitMs)) {
            sqlite3_sleep(20);
            continue;
        }
        throw TBackupError(Reason(rc));
    }
    finish.dismiss();
    const int rc = sqlite3_backup_finish(backup);
    if (rc != SQLITE_OK)
        throw TBackupError(Reason(rc));
}

bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo x(a), y(b);
    return x.exists() && y.exists() && x.canonicalFilePath() == y.canonicalFilePath();
}

// The database kept from every other writer, so that nothing written from
// now to the rename is lost with the old file; readers may go on. Waits for
// a write in progress to end; a journal left by a program that died while
// writing is rolled back into the old file, never applied to the new one.
// None when there is no database file, or none anyone can be using.
std::unique_ptr<TConnection> LockDatabase(const QString& database)
{
    if (!QFileInfo::exists(database))
        return nullptr;
    auto lock = std::make_unique<TConnection>(database, SQLITE_OPEN_READWRITE);
    const int rc =
        lock->IsOpen() ? sqlite3_exec(lock->Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : lock->Code();
    if (rc == SQLITE_OK)
        return lock;
    if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)
        return nullptr;
    throw TBackupError(Reason(rc));
}

// The database kept before a restore replaces it: read through a connection
// of its own (SQLite refuses to copy from the one holding the lock), or byte
// for byte when it is no database (damaged, which may be why it is being
// restored; no lock is held on it then).
void SaveSafetyCopy(bool locked, const QString& database, const QString& path, const TCopyProgress& progress)
{
    TPartFile part(path);
    if (locked) {
        const TConnection source(database, SQLITE_OPEN_READONLY);
        if (!source.IsOpen())
            throw TBackupError(Reason(source.Code()));
        CopyPages(source.Handle(), part.Path(), progress, 0, 50);
    } else {
        QFile file(database);
        if (!file.copy(part.Path()))
            throw TBackupError(u"无法保存还原前的数据库 %1：%2"_s.arg(Native(path), file.errorString()));
    }
    part.Replace(path);
}

// The upgrade scripts of the data layer, run on the file before it takes
// the database's place.
void BringUpToDate(const QString& path)
{
    const QString name = u"kavo-restore-"_s + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        if (!db.open())
            error = db.lastError().text();
        else
            ok = TDbSchema::Upgrade(db, &error);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok)
        throw TBackupError(u"备份的数据库无法升级到当前版本：%1"_s.arg(error));
}

} // namespace

QString TDbBackup::Stamp(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    return QString::number(d.year()) + QString::number(d.month()) + QString::number(d.day()) +
           QString::number(t.hour()) + QString::number(t.minute());
}

QString TDbBackup::ProposedPath(const QString& folder)
{
    return QDir(folder).filePath(Stamp(Now()) + u".bak"_s);
}

QString TDbBackup::FreeName(const QString& folder, const QString& base, const QString& suffix)
{
    const QDir dir(folder);
    QString path = dir.filePath(base + suffix);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(base + u'-' + QString::number(n) + suffix);
    return path;
}

void TDbBackup::Backup(const QString& target, const TCopyProgress& progress)
{
    TsysData& data = TsysData::Current();
    const QFileInfo info(target);
    if (info.exists() && !info.isFile())
        throw TBackupError(u"%1 不是文件"_s.arg(Native(target)));
    if (!info.absoluteDir().exists())
        throw TBackupError(u"文件夹 %1 不存在"_s.arg(Native(info.absolutePath())));
    // Renaming over the open database would leave this program writing to a
    // file no longer there.
    if (SameFile(target, data.DatabasePath()))
        throw TBackupError(u"不能备份到数据库文件本身"_s);
    // A reading connection of its own: the copy neither waits on nor changes
    // the file (the data module would bring an older one up to date first).
    const TConnection source(data.DatabasePath(), SQLITE_OPEN_READONLY);
    if (!source.IsOpen())
        throw TBackupError(u"无法打开数据库 %1：%2"_s.arg(Native(data.DatabasePath()), Reason(source.Code())));
    TPartFile part(info.absoluteFilePath());
    CopyPages(source.Handle(), part.Path(), progress, 0, 100);
    part.Replace(info.absoluteFilePath());
}

QString TDbBackup::RestoreRefusal(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return u"文件 %1 不存在"_s.arg(Native(file));
    if (!info.isFile())
        return u"%1 不是文件"_s.arg(Native(file));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return u"无法读取 %1：%2"_s.arg(Native(file), f.errorString());
    if (f.size() == 0)
        return u"文件是空的（0 字节），不是数据备份"_s;
    if (f.read(16) != QByteArrayView("SQLite format 3\0", 16))
        return u"这不是数据备份文件（不是 SQLite 数据库）"_s;
    f.close();
    const TConnection db(file, SQLITE_OPEN_READONLY);
    if (!db.IsOpen())
        return Reason(db.Code());
    QString error;
    const QString integrity = db.Value("PRAGMA integrity_check", &error);
    if (!error.isEmpty())
        return error;
    if (integrity != u"ok"_s)
        return u"数据备份已损坏（%1）"_s.arg(QuotedValue(integrity));
    const QStringList tables = db.Tables();
    QStringList missing;
    for (const QString& table : ProgramTables)
        if (!tables.contains(table, Qt::CaseInsensitive))
            missing.append(table);
    if (!missing.isEmpty())
        return u"这不是本程序的数据备份（缺少表 %1）"_s.arg(missing.join(u"、"_s));
    const int version = db.Value("PRAGMA user_version", &error).toInt();
    if (version > TDbSchema::Version)
        return u"这个数据备份来自更新版本的程序（数据库版本 %1），本程序只能使用版本 %2 及以前的数据"_s.arg(version)
            .arg(TDbSchema::Version);
    return {};
}

QString TDbBackup::Restore(const QString& file, const TCopyProgress& progress)
{
    if (const QString refusal = RestoreRefusal(file); !refusal.isEmpty())
        throw TBackupError(refusal);
    TsysData& data = TsysData::Current();
    const QString database = data.DatabasePath();
    // Our own connection lets go first: a query left open would hold a lock.
    data.Close();
    std::unique_ptr<TConnection> lock = LockDatabase(database);
    QString safety;
    if (QFileInfo::exists(database)) {
        safety = FreeName(QFileInfo(database).absolutePath(), u"还原前自动备份-"_s + Stamp(Now()), u".bak"_s);
        SaveSafetyCopy(lock != nullptr, database, safety, progress);
    }
    TPartFile incoming(database);
    {
        const TConnection source(file, SQLITE_OPEN_READONLY);
        if (!source.IsOpen())
            throw TBackupError(Reason(source.Code()));
        CopyPages(source.Handle(), incoming.Path(), progress, 50, 100);
    }
    BringUpToDate(incoming.Path());
    // Opened again meanwhile by a window's timer, it would keep the old file.
    data.Close();
    const auto reopen = qScopeGuard([&] {
        lock.reset();
        data.EnsureOpen();
    });
    if (lock) {
        // Another program may have the file open: renamed over, it would go
        // on writing the old file through a journal of the same name as the
        // new one's. The pages go into the file it uses instead.
        if (const int rc = sqlite3_exec(lock->Handle(), "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK)
            throw TBackupError(Reason(rc));
        CopyInto(lock->Handle(), incoming.Path());
        return safety;
    }
    incoming.Replace(database);
    return safety;
}
