// Backups and restores of the program's database on a fresh copy of it:
// what they write is read back by Python's sqlite3, and every refused or
// broken-off restore leaves the database byte for byte as it was.

#include "tools/DbBackup.h"
#include "common/DatabaseFile.h"
#include "common/FileBytes.h"
#include "common/QtPrinters.h"
#include "common/RecordingDialogs.h"
#include "common/SeamTwins.h"
#include "common/TestHome.h"
#include "data/DbSchema.h"
#include "data/UnitData.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The fixed moment m_clock starts at. Every expected name such as "20241225143" below is built
// from it: 2024, 12, 25, 14 and 3, written without leading zeros.
const QDateTime ClockTime(QDate(2024, 12, 25), QTime(14, 3));

// Writes raw bytes, truncating any existing file, to plant empty, text, junk or damaged files. The
// ASSERT returns only from this helper, so the calling test goes on after a failed open.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Lists every entry of a folder, including hidden ones and excluding . and .., sorted by name.
// Tests compare these lists before and after an operation, so a leftover temporary or journal file
// shows up as a difference.
QStringList Files(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The rows of a statement on a database file as another program reads them:
// each row's columns joined by "|".
QStringList Python(const QString& path, const QString& sql)
{
    // SqliteRows reports trouble through failure instead of returning it. A non-empty failure
    // becomes a non-fatal test failure, and the rows read so far are still returned.
    QString failure;
    const QStringList rows = SqliteRows(path, sql, &failure);
    if (!failure.isEmpty())
        ADD_FAILURE() << failure.toStdString();
    return rows;
}

// One fxYlinfo row whose ylName is the given name, with the other columns fixed. Tests find their
// rows again by that name through Names.
QString Material(const QString& name)
{
    return u"INSERT INTO fxYlinfo(cateID,ylName,length,width,kcl) VALUES(1,'%1',2440,1830,7)"_s.arg(name);
}

// Ordered by ylID, so the lists from the data module and from Python compare element by element,
// and last() is the row with the highest ylID.
const QString Names = u"SELECT ylName FROM fxYlinfo ORDER BY ylID"_s;

// Each test gets fresh members. m_clock pins the time that ProposedPath and the safety names are
// built from to ClockTime, until a test moves it.
class DbBackup : public ::testing::Test {
protected:
    TRecordingDialogs m_dialogs;
    TTestHome m_home;
    TsysData m_data;
    TFixedClock m_clock{ClockTime};
    // Kept apart from the home folder, so the checks on Files(m_home.Path()) see only the database
    // and the safety copies.
    QTemporaryDir m_elsewhere; // a folder for backups

    QString Home(const QString& name) const { return QDir(m_home.Path()).filePath(name); }
    QString Elsewhere(const QString& name) const { return m_elsewhere.filePath(name); }
    // The database file's bytes, compared before and after refused or broken-off operations to
    // show the file was not touched at all.
    QByteArray Database() const { return ReadBytes(m_home.DatabasePath()); }

    // The ASSERT aborts only this helper; on failure it prints the statement that failed.
    static void Sql(const QString& sql) { ASSERT_TRUE(ExecStatement(sql)) << sql.toStdString(); }
    // Each row's columns joined by "|", through the data module.
    static QStringList Rows(const QString& sql)
    {
        const auto q = OpenQuery(sql);
        // A statement that fails gives one failure and an empty list, because the loop checks
        // isActive before calling next.
        EXPECT_TRUE(q->isActive()) << sql.toStdString();
        QStringList rows;
        while (q->isActive() && q->next()) {
            QStringList cells;
            // Columns are read by position, so the row text follows the column order of the
            // SELECT.
            for (int c = 0; c < q->record().count(); ++c)
                cells.append(q->value(c).toString());
            rows.append(cells.join(u'|'));
        }
        return rows;
    }
    // Some megabytes of remarks, so that a copy takes many steps.
    static void Grow(int materials)
    {
        // The recursive CTE counts i from 1 up to materials and inserts one row per i, named
        // '料'||i. Each row's bz holds hex(randomblob(500)), which is 1000 characters. Grow(2000)
        // therefore adds about 2,000,000 characters of remarks.
        Sql(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO fxYlinfo(cateID,ylName,length,width,kcl,bz) "
            "SELECT 1, '料' || i, 2440, 1830, 1, hex(randomblob(500)) FROM n"_s.arg(materials));
    }
    // A backup taken now, in the other folder.
    QString TakeBackup(const QString& name = u"taken.bak"_s)
    {
        // The default name puts the backup in m_elsewhere, and the returned path is what later
        // restores read from.
        const QString path = Elsewhere(name);
        TDbBackup::Backup(path);
        return path;
    }
};

} // namespace

// Stamp writes year, month, day, hour and minute with no padding and drops the seconds. For
// example, 2024-03-05 09:07:59 becomes 2024, 3, 5, 9, 7, which gives "20243597". Because nothing
// is padded, 2024-01-11 01:05 and 2024-11-01 01:05 both give "202411115".
TEST(BackupName, TheStampWritesEveryPartWithoutLeadingZeros)
{
    const struct {
        QDateTime time;
        QString stamp;
    } cases[] = {
        {QDateTime(QDate(2024, 12, 25), QTime(14, 3)), u"20241225143"_s},
        {QDateTime(QDate(2024, 3, 5), QTime(9, 7, 59)), u"20243597"_s},
        {QDateTime(QDate(2025, 1, 1), QTime(0, 0)), u"20251100"_s},
        // Two moments, one name: why a backup asks before it replaces a file.
        {QDateTime(QDate(2024, 1, 11), QTime(1, 5)), u"202411115"_s},
        {QDateTime(QDate(2024, 11, 1), QTime(1, 5)), u"202411115"_s},
    };
    // The ISO time is printed with a failure, so it shows which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(TDbBackup::Stamp(c.time), c.stamp) << c.time.toString(Qt::ISODate).toStdString();
}

TEST_F(DbBackup, NamesComeFromTheClockAndTakenOnesAreLeftAlone)
{
    // The proposed path is the folder plus Stamp of the clock plus ".bak". Moving the clock to
    // 14:04 turns it into "20241225144.bak".
    EXPECT_EQ(TDbBackup::ProposedPath(m_elsewhere.path()), Elsewhere(u"20241225143.bak"_s));
    m_clock.Time = QDateTime(QDate(2024, 12, 25), QTime(14, 4));
    EXPECT_EQ(TDbBackup::ProposedPath(m_elsewhere.path()), Elsewhere(u"20241225144.bak"_s));

    const QString base = u"还原前自动备份-20241225144"_s;
    // While base.bak is free, FreeName returns it. Once base.bak and base-2.bak are both taken,
    // the test expects base-3.bak.
    EXPECT_EQ(TDbBackup::FreeName(m_elsewhere.path(), base, u".bak"_s), Elsewhere(base + u".bak"_s));
    Write(Elsewhere(base + u".bak"_s), "kept");
    Write(Elsewhere(base + u"-2.bak"_s), "kept");
    EXPECT_EQ(TDbBackup::FreeName(m_elsewhere.path(), base, u".bak"_s), Elsewhere(base + u"-3.bak"_s));
}

TEST_F(DbBackup, ABackupIsTheDatabaseAsItIsAndReplacesAFileWhole)
{
    Sql(Material(u"备份白玻"_s));
    // The grown database makes the copy long enough to report progress more than 20 times. Those
    // reports must never go down and must end at 100.
    Grow(2000);
    QList<int> progress;
    const QString target = Elsewhere(u"20241225143.bak"_s);
    TDbBackup::Backup(target, [&progress](int percent) { progress.append(percent); });

    // The backup is read back through Python's sqlite3, outside the Qt driver. Its integrity must
    // be ok, its names must be the data module's rows, and its user_version must be the schema
    // version.
    EXPECT_EQ(Python(target, u"PRAGMA integrity_check"_s), QStringList{u"ok"_s});
    EXPECT_EQ(Python(target, Names), Rows(Names));
    EXPECT_EQ(Python(target, u"PRAGMA user_version"_s), QStringList{QString::number(TDbSchema::Version)});
    EXPECT_GT(progress.size(), 20);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    // Only the backup is in the folder, so no temporary or journal file is left beside it.
    EXPECT_EQ(Files(m_elsewhere.path()), QStringList{u"20241225143.bak"_s});

    // Over a file that is there (the window asks first): replaced whole.
    Sql(Material(u"第二次"_s));
    // Backup itself does not ask before overwriting. The file is replaced whole: its last name is
    // the new row, and it is still the only file in the folder.
    TDbBackup::Backup(target);
    EXPECT_EQ(Python(target, Names).last(), u"第二次"_s);
    EXPECT_EQ(Files(m_elsewhere.path()), QStringList{u"20241225143.bak"_s});
}

TEST_F(DbBackup, ABackupIsOneStateWhileOthersWrite)
{
    Grow(2000);
    const QString path = m_home.DatabasePath();
    const QString name = u"other-window"_s;
    {
        // A second named connection, so it does not clash with the data module's. The inner scope
        // destroys other and q before removeDatabase.
        QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);

        // A write under way is not in the backup, nor does it stop it.
        ASSERT_TRUE(q.exec(u"BEGIN IMMEDIATE"_s));
        ASSERT_TRUE(q.exec(Material(u"未提交"_s)));
        TDbBackup::Backup(Elsewhere(u"during.bak"_s));
        ASSERT_TRUE(q.exec(u"COMMIT"_s));
        EXPECT_FALSE(Python(Elsewhere(u"during.bak"_s), Names).contains(u"未提交"_s));

        // A write that ends while the copy runs is in it whole.
        bool written = false;
        // The progress callback runs while the copy is under way. Its first successful exec
        // commits a row from the other connection, which is in autocommit mode. written keeps it
        // to a single insert, and the backup must then match the database as it is after that
        // write.
        TDbBackup::Backup(Elsewhere(u"meanwhile.bak"_s), [&](int) {
            if (!written)
                written = q.exec(Material(u"途中"_s));
        });
        ASSERT_TRUE(written);
        EXPECT_EQ(Python(Elsewhere(u"meanwhile.bak"_s), u"PRAGMA integrity_check"_s), QStringList{u"ok"_s});
        EXPECT_EQ(Python(Elsewhere(u"meanwhile.bak"_s), Names), Rows(Names));
        EXPECT_EQ(Rows(Names).last(), u"途中"_s);
    }
    // This runs after the scope ends, so no QSqlDatabase or QSqlQuery still uses the connection.
    QSqlDatabase::removeDatabase(name);
}

TEST_F(DbBackup, AFailedBackupLeavesNoFileAndTheDatabaseAsItWas)
{
    Grow(2000);
    Write(Elsewhere(u"old.bak"_s), "an older backup");
    const QByteArray database = Database();
    const struct {
        const char* name;
        QString target;
        // The check is that the error message contains this text.
        QString reason; // a part of it
        bool stop;
    } cases[] = {
        {"a folder that does not exist", Elsewhere(u"missing/1.bak"_s), u"不存在"_s, false},
        {"a folder as the target", m_elsewhere.path(), u"不是文件"_s, false},
        {"the database itself", m_home.DatabasePath(), u"数据库文件本身"_s, false},
        {"stopped half-way over an older backup", Elsewhere(u"old.bak"_s), {}, true},
    };
    for (const auto& c : cases) {
        const QStringList before = Files(m_elsewhere.path());
        try {
            TDbBackup::Backup(c.target, [&c](int percent) {
                if (c.stop && percent >= 50)
                    throw std::runtime_error("the disk went away");
            });
            // Reaching this line means Backup returned, but every case here must throw.
            ADD_FAILURE() << c.name;
        } catch (const TBackupError& e) {
            EXPECT_TRUE(e.Message().contains(c.reason)) << c.name << ": " << e.Message().toStdString();
            EXPECT_FALSE(c.stop) << c.name;
        } catch (const std::runtime_error&) {
            EXPECT_TRUE(c.stop) << c.name;
        }
        EXPECT_EQ(Files(m_elsewhere.path()), before) << c.name;
        EXPECT_EQ(Files(m_home.Path()), QStringList{u"KAVODB.mdb"_s}) << c.name;
        EXPECT_TRUE(Database() == database) << c.name;
    }
    EXPECT_EQ(ReadBytes(Elsewhere(u"old.bak"_s)), QByteArray("an older backup"));
    // The count matches the 2000 rows Grow inserted, so the database still holds them.
    EXPECT_EQ(Rows(u"SELECT count(*) FROM fxYlinfo"_s), QStringList{u"2000"_s});
}

TEST_F(DbBackup, ARefusedRestoreChangesNothing)
{
    const QString backup = TakeBackup();
    Write(Elsewhere(u"empty.bak"_s), {});
    Write(Elsewhere(u"text.bak"_s), "300\t200\t12\r\n");
    // OnFile runs the statements on a new file, giving a valid SQLite database that lacks the
    // program's tables.
    OnFile(Elsewhere(u"foreign.bak"_s), {u"CREATE TABLE orders(id INTEGER, item TEXT)"_s});
    QByteArray damaged = ReadBytes(backup);
    // Overwrites the 4096 bytes from offset 8192 with a repeated byte, damaging the inside of a
    // copy that is otherwise valid.
    damaged.replace(2 * 4096, 4096, QByteArray(4096, '\x55'));
    Write(Elsewhere(u"damaged.bak"_s), damaged);
    QFile::copy(backup, Elsewhere(u"newer.bak"_s));
    // A copy whose user_version is one above the current schema.
    OnFile(Elsewhere(u"newer.bak"_s), {u"PRAGMA user_version = %1"_s.arg(TDbSchema::Version + 1)});
    // A row added after the backup, so the database differs from every candidate file.
    Sql(Material(u"现在的"_s));
    const QByteArray database = Database();
    const QStringList rows = Rows(Names);

    const struct {
        const char* name;
        QString file;
        QString reason; // a part of it
    } cases[] = {
        {"a file that does not exist", Elsewhere(u"missing.bak"_s), u"不存在"_s},
        {"an empty file", Elsewhere(u"empty.bak"_s), u"文件是空的"_s},
        {"a text file", Elsewhere(u"text.bak"_s), u"不是 SQLite 数据库"_s},
        {"a folder", m_elsewhere.path(), u"不是文件"_s},
        {"another program's database", Elsewhere(u"foreign.bak"_s), u"缺少表 fxPrm、DispSet"_s},
        {"a damaged backup", Elsewhere(u"damaged.bak"_s), u"损坏"_s},
        {"a backup of a newer version", Elsewhere(u"newer.bak"_s), u"更新版本"_s},
    };
    for (const auto& c : cases) {
        // RestoreRefusal gives the reason without restoring. Restore must throw TBackupError with
        // exactly the same message.
        const QString refusal = TDbBackup::RestoreRefusal(c.file);
        EXPECT_TRUE(refusal.contains(c.reason)) << c.name << ": " << refusal.toStdString();
        try {
            TDbBackup::Restore(c.file);
            ADD_FAILURE() << c.name;
        } catch (const TBackupError& e) {
            EXPECT_EQ(e.Message(), refusal) << c.name;
        }
        EXPECT_TRUE(Database() == database) << c.name;
        EXPECT_EQ(Files(m_home.Path()), QStringList{u"KAVODB.mdb"_s}) << c.name;
    }
    // The intact backup is accepted, but it is only checked, not restored, so the rows stay as
    // they are.
    EXPECT_TRUE(TDbBackup::RestoreRefusal(backup).isEmpty());
    EXPECT_EQ(Rows(Names), rows);
}

TEST_F(DbBackup, ARestoreGivesBackTheRowsOfTheBackupAndKeepsTheOnesItReplaces)
{
    Sql(Material(u"备份前"_s));
    Sql(u"UPDATE fxPrm SET wucha=3"_s);
    // The backup holds 备份前 with wucha 3. Afterwards that row goes away, 备份后 comes in, and wucha
    // becomes 7.
    const QString backup = TakeBackup();
    Sql(u"DELETE FROM fxYlinfo WHERE ylName='备份前'"_s);
    Sql(Material(u"备份后"_s));
    Sql(u"UPDATE fxPrm SET wucha=7"_s);
    const QStringList changed = Rows(Names);

    QList<int> progress;
    const QString safety = TDbBackup::Restore(backup, [&progress](int percent) { progress.append(percent); });
    // The safety copy goes into the home folder and is named 还原前自动备份- followed by Stamp of the
    // clock and .bak.
    EXPECT_EQ(safety, Home(u"还原前自动备份-20241225143.bak"_s));
    EXPECT_EQ(Python(backup, Names), Rows(Names));
    EXPECT_TRUE(Rows(Names).contains(u"备份前"_s));
    EXPECT_EQ(Rows(u"SELECT wucha FROM fxPrm"_s), QStringList{u"3"_s});
    // The safety copy holds the state just before the restore, with wucha 7 and the changed names.
    EXPECT_EQ(Python(safety, Names), changed);
    EXPECT_EQ(Python(safety, u"SELECT wucha FROM fxPrm"_s), QStringList{u"7"_s});
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);

    // Again in the same minute: the first safety copy stays as it was.
    const QByteArray kept = ReadBytes(safety);
    Sql(Material(u"又改了"_s));
    // A second restore in the same minute finds the first name taken and gets the -2 suffix.
    EXPECT_EQ(TDbBackup::Restore(backup), Home(u"还原前自动备份-20241225143-2.bak"_s));
    EXPECT_TRUE(ReadBytes(safety) == kept);
    EXPECT_EQ(Python(Home(u"还原前自动备份-20241225143-2.bak"_s), Names).last(), u"又改了"_s);
    // The folder holds exactly three entries, listed by name order.
    EXPECT_EQ(Files(m_home.Path()), (QStringList{u"KAVODB.mdb"_s, u"还原前自动备份-20241225143-2.bak"_s,
                                                 u"还原前自动备份-20241225143.bak"_s}));
    // A restore that succeeds shows no dialog, neither information nor error.
    EXPECT_TRUE(m_dialogs.Infos.isEmpty()) << m_dialogs.Infos.join(u'\n').toStdString();
    EXPECT_TRUE(m_dialogs.Errors.isEmpty());
}

// Another program with the database open through the restore (a second
// desktop program) reads the restored rows at once, and what it writes then
// goes into the restored database, not into a file put aside.
TEST_F(DbBackup, AProgramWithTheDatabaseOpenSeesTheRestoredRows)
{
    Sql(Material(u"备份前"_s));
    const QString backup = TakeBackup();
    Sql(Material(u"备份后"_s));
    const QString name = u"another-program"_s;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        other.setDatabaseName(m_home.DatabasePath());
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        // The other connection reads the file before the restore. finish releases that statement,
        // so no query stays open across the restore.
        ASSERT_TRUE(q.exec(Names)); // the other program has read the file before
        while (q.next()) {
        }
        q.finish();
        TDbBackup::Restore(backup);
        QStringList seen;
        // The same connection, never reopened, sees the restored rows.
        ASSERT_TRUE(q.exec(Names));
        while (q.next())
            seen.append(q.value(0).toString());
        EXPECT_TRUE(seen.contains(u"备份前"_s));
        EXPECT_FALSE(seen.contains(u"备份后"_s));
        ASSERT_TRUE(
            q.exec(u"INSERT INTO fxYlinfo(cateID,ylName,length,width,kcl) VALUES(1,'还原后另一程序写入',1,1,1)"_s));
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The row written through the other connection after the restore is read through the data
    // module, so it landed in the live database file.
    EXPECT_TRUE(Rows(Names).contains(u"还原后另一程序写入"_s));
    EXPECT_EQ(Python(m_home.DatabasePath(), u"PRAGMA integrity_check"_s), QStringList{u"ok"_s});
}

TEST_F(DbBackup, ABackupOfTheFirstVersionIsBroughtUpToDate)
{
    Sql(Material(u"旧版"_s));
    const QString backup = TakeBackup();
    // Turns the backup into schema version 1: it drops two tables and two columns and sets
    // user_version to 1.
    OnFile(backup, {u"DROP TABLE fxKcLog"_s, u"DROP TABLE fxKcLogRow"_s, u"ALTER TABLE ShowSet DROP COLUMN ShowCut"_s,
                    u"ALTER TABLE fxPrm DROP COLUMN Search"_s, u"PRAGMA user_version = 1"_s});
    // A version-1 backup is accepted. After the restore, the database reaches the current version,
    // the dropped tables come back empty, and the row is kept.
    EXPECT_TRUE(TDbBackup::RestoreRefusal(backup).isEmpty());
    TDbBackup::Restore(backup);
    EXPECT_EQ(Rows(u"PRAGMA user_version"_s), QStringList{QString::number(TDbSchema::Version)});
    EXPECT_EQ(Rows(u"SELECT count(*) FROM fxKcLog"_s), QStringList{u"0"_s});
    EXPECT_EQ(Rows(u"SELECT count(*) FROM fxKcLogRow"_s), QStringList{u"0"_s});
    EXPECT_TRUE(Rows(Names).contains(u"旧版"_s));
    // The file the user chose stays as it was.
    EXPECT_EQ(Python(backup, u"PRAGMA user_version"_s), QStringList{u"1"_s});
}

// A failure at any moment of the copies: the database file never changes
// before the rename, and afterwards it is still the old one, whole.
TEST_F(DbBackup, ARestoreStoppedHalfWayLeavesTheOldDatabaseWhole)
{
    // The two cases stop at 25 and at 75 percent.
    Grow(2000);
    const QString backup = TakeBackup();
    Sql(Material(u"仍在"_s));
    const QByteArray database = Database();
    const QStringList rows = Rows(Names);
    const struct {
        const char* name;
        int stopAt;
    } cases[] = {{"while the database is kept", 25}, {"while the backup comes in", 75}};
    for (const auto& c : cases) {
        int calls = 0;
        EXPECT_THROW(TDbBackup::Restore(backup,
                                        [&](int percent) {
                                            ++calls;
                                            // Every progress call checks the database bytes are
                                            // unchanged, up to and including the call that throws.
                                            EXPECT_TRUE(Database() == database) << c.name << " at " << percent;
                                            if (percent >= c.stopAt)
                                                throw std::runtime_error("power cut");
                                        }),
                     std::runtime_error)
            << c.name;
        // More than five calls shows the copy had gone through several steps before it was
        // stopped.
        EXPECT_GT(calls, 5) << c.name;
        EXPECT_TRUE(Database() == database) << c.name;
        EXPECT_EQ(Rows(Names), rows) << c.name;
        // No temporary file with ".part-" in its name is left in the home folder.
        for (const QString& file : Files(m_home.Path()))
            EXPECT_FALSE(file.contains(u".part-"_s)) << c.name << ": " << file.toStdString();
    }
}

// Another program in the middle of a write: the restore waits for it, and
// what it wrote is in the safety copy, not lost with the old file.
TEST_F(DbBackup, ARestoreWaitsForAWriteUnderWayAndKeepsIt)
{
    const QString backup = TakeBackup();
    const QString path = m_home.DatabasePath();
    std::promise<void> writing;
    // The thread makes and removes its own named connection. It takes the write lock, signals,
    // holds the lock for 400 ms, then commits.
    std::thread other([&path, &writing] {
        const QString name = u"other-program"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.exec(u"BEGIN IMMEDIATE"_s);
            q.exec(Material(u"写入中"_s));
            writing.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            q.exec(u"COMMIT"_s);
        }
        QSqlDatabase::removeDatabase(name);
    });
    // Waits until the other thread holds the write lock, so the restore starts while the write is
    // still open.
    writing.get_future().wait();
    QString safety;
    // Restore must not throw even though the lock is held for 400 ms, and the row committed
    // meanwhile must be in the safety copy.
    EXPECT_NO_THROW(safety = TDbBackup::Restore(backup));
    other.join();
    EXPECT_TRUE(Python(safety, Names).contains(u"写入中"_s));
    EXPECT_EQ(Rows(Names), Python(backup, Names));
}

TEST_F(DbBackup, ADamagedOrMissingDatabaseIsReplacedAndKeptAsItWas)
{
    Sql(Material(u"备份里"_s));
    const QString backup = TakeBackup();
    const struct {
        const char* name;
        std::optional<QByteArray> database;
    } cases[] = {{"damaged", QByteArray("this was a database once")}, {"missing", std::nullopt}};
    for (const auto& c : cases) {
        // The data module's connection is closed before its file is deleted or replaced with junk.
        m_data.Close();
        QFile::remove(m_home.DatabasePath());
        if (c.database)
            Write(m_home.DatabasePath(), *c.database);
        const QString safety = TDbBackup::Restore(backup);
        // The safety path is empty exactly when there was no database file to keep.
        EXPECT_EQ(safety.isEmpty(), !c.database) << c.name;
        if (c.database) {
            // The junk file is kept byte for byte as the safety copy.
            EXPECT_EQ(ReadBytes(safety), *c.database) << c.name;
        }
        EXPECT_TRUE(Rows(Names).contains(u"备份里"_s)) << c.name;
        // Deleted so it does not carry into the next case.
        if (!safety.isEmpty())
            QFile::remove(safety);
    }
}
