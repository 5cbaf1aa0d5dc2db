// kavo backup and kavo restore as a script or a scheduled job runs them, on
// a program folder of their own; the database is read by Python's sqlite3.

#include "common/FileBytes.h"
#include "common/KavoProcess.h"
#include "common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>

#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace {

using Result = TKavoRun;

// Python's sqlite3 on a database file: the script gets it as db, and the
// text as text, and prints.
QString Python(const QString& path, const QString& script, const QString& text = {})
{
    // The fixed interpreter gets the database path as argv[1] and the text as argv[2]; the prelude
    // binds them to db and text, so the caller's script only has to use them and print.
    QProcess python;
    python.start(u"/usr/bin/python3"_s,
                 {u"-c"_s, u"import sqlite3, sys\ndb = sqlite3.connect(sys.argv[1])\ntext = sys.argv[2]\n"_s + script,
                  path, text});
    // A run past two minutes or a non-zero exit becomes a non-fatal gtest failure carrying the
    // interpreter's stderr, and an empty string is returned, which then fails any comparison the
    // caller makes with it.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    // Trimmed so that the newline from print never enters a comparison.
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// What a database holds, in one line: sound or not, the count and size of
// its materials and the names of those not made in bulk.
QString Contents(const QString& path)
{
    // A single print of three values: the integrity_check answer, a tuple of row count and total
    // bz length, and the ylName list in ylID order without names matching the pattern passed as
    // text. The bulk rows of the kill test are named '料' plus a number, so LIKE '料%' keeps the
    // list short while the count and size still tell two databases apart.
    return Python(path,
                  u"print(db.execute('PRAGMA integrity_check').fetchone()[0],\n"
                  "      db.execute('SELECT count(*), total(length(bz)) FROM fxYlinfo').fetchone(),\n"
                  "      db.execute('SELECT group_concat(ylName) FROM (SELECT ylName FROM fxYlinfo '\n"
                  "                 'WHERE ylName NOT LIKE ? ORDER BY ylID)', (text,)).fetchone())\n"_s,
                  u"料%"_s);
}

// The statements go in as argv text and run through executescript, so several semicolon-separated
// statements apply in one call; the commit makes them visible to the next process that opens the
// file.
void Sql(const QString& path, const QString& statements)
{
    Python(path, u"db.executescript(text)\ndb.commit()\n"_s, statements);
}

// Each test gets a fresh home folder holding a copy of the shipped database, and a second, empty
// folder for backups sent elsewhere; both folders are removed when the fixture is destroyed.
class BackupCommands : public ::testing::Test {
protected:
    BackupCommands()
    {
        // The copy is then made owner-readable and writable, because QFile::copy keeps the
        // source's permissions and both the tool and the Python helper write to this file.
        QFile::copy(QStringLiteral(KAVO_BIN_DIR "/KAVODB.mdb"), Database());
        QFile::setPermissions(Database(), QFile::ReadOwner | QFile::WriteOwner);
    }
    QString Home(const QString& name) const { return m_home.filePath(name); }
    QString Database() const { return Home(u"KAVODB.mdb"_s); }
    QString Elsewhere(const QString& name) const { return m_elsewhere.filePath(name); }

    // Start hands back the running process so a test can interrupt it; Kavo gives back a finished
    // run's status and output. Both run from the home folder.
    std::unique_ptr<QProcess> Start(const QStringList& args) { return StartKavo(args, m_home.path()); }
    Result Kavo(const QStringList& args) { return RunKavo(args, m_home.path()); }

    QTemporaryDir m_home;
    QTemporaryDir m_elsewhere;
};

} // namespace

TEST_F(BackupCommands, ABackupIsATimeStampedCopyThatReplacesNoFile)
{
    // A known row, so the backup's contents can be checked by name.
    Sql(Database(), u"INSERT INTO fxYlinfo(cateID,ylName,length,width,kcl) VALUES(1,'白玻',2440,1830,7);"_s);
    const Result first = Kavo({u"backup"_s});
    ASSERT_EQ(first.Status, 0) << first.Err.constData();
    // On success the tool prints the backup's path on stdout.
    const QString path = QString::fromUtf8(first.Out).trimmed();
    // Without --to, the backup is written beside the database.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(Database()).absolutePath());
    // The name is "20" followed by 6 to 10 digits, an optional "-number" suffix and ".bak"; the
    // suffix is what a second backup in the same minute takes.
    EXPECT_TRUE(QFileInfo(path).fileName().contains(QRegularExpression(u"^20\\d{6,10}(-\\d+)?\\.bak$"_s)))
        << path.toStdString();
    EXPECT_EQ(Contents(path), Contents(Database()));
    EXPECT_TRUE(Contents(path).contains(u"白玻"_s));

    // A second one in the same minute takes a new name; the first stays.
    const QByteArray kept = ReadBytes(path);
    // --to the home folder names the same folder as the default, so this run collides with the
    // first run's name.
    const Result second = Kavo({u"backup"_s, u"--to"_s, m_home.path()});
    ASSERT_EQ(second.Status, 0) << second.Err.constData();
    EXPECT_NE(QString::fromUtf8(second.Out).trimmed(), path);
    // Comparing bytes shows that the first backup was not overwritten.
    EXPECT_TRUE(ReadBytes(path) == kept);

    const Result elsewhere = Kavo({u"backup"_s, u"--to"_s, m_elsewhere.path()});
    ASSERT_EQ(elsewhere.Status, 0) << elsewhere.Err.constData();
    // The other folder started empty, so exactly one file means the backup left nothing else
    // there.
    EXPECT_EQ(QDir(m_elsewhere.path()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(Contents(QString::fromUtf8(elsewhere.Out).trimmed()), Contents(Database()));
}

TEST_F(BackupCommands, BadArgumentsGiveOneLineAndStatus2)
{
    // A byte snapshot, to show afterwards that no refused run touched the database.
    const QByteArray database = ReadBytes(Database());
    // other.bak is a valid SQLite file, but it lacks the program's tables; text.bak below is plain
    // text.
    Sql(Elsewhere(u"other.bak"_s), u"CREATE TABLE orders(id INTEGER);"_s);
    QFile text(Elsewhere(u"text.bak"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("300,200,25,\r\n");
    text.close();
    // Each case pairs its arguments with a fragment that the single error line must contain.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{u"backup"_s, u"--to"_s, Elsewhere(u"missing"_s)}, "no such folder"},
        {{u"backup"_s, u"--to"_s}, "needs a folder"},
        {{u"backup"_s, u"now"_s}, "unexpected argument"},
        {{u"restore"_s}, "give the backup file"},
        {{u"restore"_s, Elsewhere(u"missing.bak"_s)}, "不存在"},
        {{u"restore"_s, Elsewhere(u"text.bak"_s)}, "不是 SQLite 数据库"},
        {{u"restore"_s, Elsewhere(u"other.bak"_s)}, "缺少表 fxPrm"},
    };
    for (const auto& c : cases) {
        const Result r = Kavo(c.args);
        EXPECT_EQ(r.Status, 2) << c.args.join(u' ').toStdString();
        // Exactly one newline means one error line and nothing more.
        EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.constData();
        EXPECT_TRUE(r.Err.startsWith("kavo: ") && r.Err.contains(c.says)) << r.Err.constData();
    }
    EXPECT_TRUE(ReadBytes(Database()) == database);
    // Only the database remains in the home folder, so no refused run left a backup or a partial
    // file behind.
    EXPECT_EQ(QDir(m_home.path()).entryList(QDir::Files), QStringList{u"KAVODB.mdb"_s});
}

// The desktop program in the middle of a change: the backup goes on and
// holds the state before it.
TEST_F(BackupCommands, ABackupRunsWhileAnotherProgramWrites)
{
    // isolation_level=None stops Python from opening transactions itself, so BEGIN IMMEDIATE takes
    // the write lock explicitly. The insert stays uncommitted until a line arrives on stdin.
    QProcess writer;
    writer.start(u"/usr/bin/python3"_s,
                 {u"-c"_s,
                  u"import sqlite3, sys\n"
                  "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                  "db.execute('BEGIN IMMEDIATE')\n"
                  "db.execute(\"INSERT INTO fxYlinfo(cateID,ylName,length,width,kcl) VALUES(1,'未提交',1,1,1)\")\n"
                  "print('writing', flush=True)\n"
                  "sys.stdin.readline()\n"
                  "db.execute('COMMIT')\n"_s,
                  Database()});
    // Waiting for "writing" makes sure the transaction is open before the backup starts.
    ASSERT_TRUE(writer.waitForReadyRead(60000));
    const Result r = Kavo({u"backup"_s, u"--to"_s, m_elsewhere.path()});
    // The newline releases the writer to commit; closing the channel ends its input.
    writer.write("\n");
    writer.closeWriteChannel();
    ASSERT_TRUE(writer.waitForFinished(60000));
    ASSERT_EQ(r.Status, 0) << r.Err.constData();
    const QString backup = QString::fromUtf8(r.Out).trimmed();
    // The backup lacks the uncommitted row, while the database has it after the commit, so the
    // backup neither saw the open transaction nor stopped it from committing.
    EXPECT_FALSE(Contents(backup).contains(u"未提交"_s));
    EXPECT_TRUE(Contents(Database()).contains(u"未提交"_s));
}

TEST_F(BackupCommands, ARestoreBringsTheBackupBackAndNamesTheOldDatabase)
{
    Sql(Database(), u"INSERT INTO fxYlinfo(cateID,ylName,length,width,kcl) VALUES(1,'备份前',1,1,1);"_s);
    const Result backup = Kavo({u"backup"_s, u"--to"_s, m_elsewhere.path()});
    ASSERT_EQ(backup.Status, 0);
    const QString file = QString::fromUtf8(backup.Out).trimmed();
    // The database is changed after the backup, so a restore can be seen to replace it.
    Sql(Database(), u"DELETE FROM fxYlinfo; INSERT INTO fxYlinfo(cateID,ylName,length,width,kcl) "
                    "VALUES(1,'备份后',1,1,1);"_s);
    const QString before = Contents(Database());

    const Result r = Kavo({u"restore"_s, file});
    ASSERT_EQ(r.Status, 0) << r.Err.constData();
    EXPECT_TRUE(r.Err.isEmpty());
    // On success stdout names the safety copy of the database that was replaced.
    const QString safety = QString::fromUtf8(r.Out).trimmed();
    EXPECT_TRUE(QFileInfo(safety).fileName().startsWith(u"还原前自动备份-"_s)) << safety.toStdString();
    EXPECT_EQ(Contents(Database()), Contents(file));
    // The safety copy holds exactly what the database held just before the restore.
    EXPECT_EQ(Contents(safety), before);
}

// Killed at any moment, a restore leaves one database whole: the old one or
// the backup, never a mix. The kills fall at different moments of the copy.
TEST_F(BackupCommands, ARestoreKilledAtAnyMomentLeavesOneWholeDatabase)
{
    // 20 000 rows, each with 500 random bytes hex-encoded into bz, make the database large enough
    // that a restore lasts long enough for the kills to fall during the copy.
    Sql(Database(), u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                    "INSERT INTO fxYlinfo(cateID,ylName,length,width,kcl,bz) "
                    "SELECT 1, '料' || i, 2440, 1830, 1, hex(randomblob(500)) FROM n;"_s);
    const Result backup = Kavo({u"backup"_s, u"--to"_s, m_elsewhere.path()});
    ASSERT_EQ(backup.Status, 0);
    const QString file = QString::fromUtf8(backup.Out).trimmed();
    // Deleting every third row and adding one named row makes the old contents differ from the
    // backup's.
    Sql(Database(), u"DELETE FROM fxYlinfo WHERE ylID % 3 = 0; "
                    "INSERT INTO fxYlinfo(cateID,ylName,length,width,kcl) VALUES(1,'旧的',1,1,1);"_s);
    // The old bytes are kept to rebuild the database before each round.
    const QByteArray old = ReadBytes(Database());
    const QString oldContents = Contents(Database());
    const QString newContents = Contents(file);
    ASSERT_NE(oldContents, newContents);

    int killedHalfWay = 0;
    // The delays, from 0 to 400 ms, spread the kills from before the tool starts work to after it
    // may have finished.
    for (const int ms : {0, 10, 20, 40, 60, 80, 120, 160, 240, 400}) {
        // Removing and rewriting the file from the saved bytes starts each round from the old
        // database, whatever the last round left.
        QFile::remove(Database());
        QFile f(Database());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
        f.close();
        std::unique_ptr<QProcess> p(Start({u"restore"_s, file}));
        ASSERT_TRUE(p->waitForStarted());
        QThread::msleep(ms);
        ::kill(pid_t(p->processId()), SIGKILL);
        p->waitForFinished(60000);
        const QString now = Contents(Database());
        EXPECT_TRUE(now == oldContents || now == newContents) << "killed after " << ms << " ms: " << now.toStdString();
        // Only a crash that left the old contents counts as killed part-way; a run that had
        // already finished exits normally and is not counted. The count is printed, not asserted.
        if (p->exitStatus() == QProcess::CrashExit && now == oldContents)
            ++killedHalfWay;
    }
    std::printf("%d of 10 restores were killed before their rename\n", killedHalfWay);
}
