/*
 * Creates and upgrades the program's SQLite database from SQL scripts stored under the ":/db/"
 * resource prefix. Create builds a new file under a temporary name and a one-off connection. It
 * runs schema.sql, initial.sql and the numbered upgrades in one transaction, then renames the file
 * into place. Upgrade reads the open file's user_version and runs the same ApplyUpgrades inside
 * its own transaction. RunScript splits each script into statements itself and stops at the first
 * one that fails, reporting the error text together with that statement.
 */
#include "data/DbSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

QString Resource(const QString& name, bool* found = nullptr)
{
    QFile f(u":/db/"_s + name);
    const bool ok = f.open(QIODevice::ReadOnly);
    if (found)
        *found = ok;
    return ok ? QString::fromUtf8(f.readAll()) : QString();
}

// Returns -1 when the query fails, which tells a failure apart from any stored version.
int UserVersion(QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(u"PRAGMA user_version"_s) && q.next())
        return q.value(0).toInt();
    // The reason is the statement's: the connection itself reports none.
    if (error)
        *error = q.lastError().text();
    return -1;
}

} // namespace

bool TDbSchema::ApplyUpgrades(QSqlDatabase& db, int from, QString* error)
{
    // Example: from 1 with Version 4 this runs upgrade-2, upgrade-3 and upgrade-4 in turn. A
    // version that has no script still gets its user_version written.
    for (int v = from + 1; v <= Version; ++v) {
        bool found = false;
        const QString script = Resource(u"upgrade-%1.sql"_s.arg(v), &found);
        if ((found && !RunScript(db, script, error)) || !RunScript(db, u"PRAGMA user_version = %1"_s.arg(v), error))
            return false;
    }
    return true;
}

bool TDbSchema::RunScript(QSqlDatabase& db, const QString& script, QString* error)
{
    QString statement;
    bool quoted = false;
    const auto run = [&]() {
        const QString text = statement.trimmed();
        statement.clear();
        if (text.isEmpty())
            return true;
        QSqlQuery q(db);
        if (q.exec(text))
            return true;
        if (error)
            *error = q.lastError().text() + u"\n"_s + text;
        return false;
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        // A "--" comment outside quotes is skipped up to its line end and kept only as a newline,
        // so a semicolon inside the comment does not split a statement.
        if (!quoted && c == u'-' && i + 1 < script.size() && script[i + 1] == u'-') {
            while (i < script.size() && script[i] != u'\n')
                ++i;
            statement += u'\n';
            continue;
        }
        // Each single quote flips the state. A doubled quote inside a literal flips it twice and
        // leaves it quoted.
        if (c == u'\'')
            quoted = !quoted;
        if (c == u';' && !quoted) {
            if (!run())
                return false;
            continue;
        }
        statement += c;
    }
    return run();
}

bool TDbSchema::Create(const QString& path, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = u"%1 already exists"_s.arg(path);
        return false;
    }
    const QString temp = path + u".new-"_s + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        const QString name = u"kavo-create-"_s + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(temp);
            if (!db.open()) {
                if (error)
                    *error = db.lastError().text();
            } else {
                // The first version and its rows, then the same upgrades an old file takes.
                ok = db.transaction() && RunScript(db, Resource(u"schema.sql"_s), error) &&
                     RunScript(db, Resource(u"initial.sql"_s), error) && ApplyUpgrades(db, 1, error) && db.commit();
                if (!ok)
                    db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    // rename() refuses to replace a file that appeared meanwhile.
    if (ok && !QFile::rename(temp, path)) {
        ok = false;
        if (error)
            *error = u"cannot write %1"_s.arg(path);
    }
    // Any failure, the rename included, deletes the temporary file.
    if (!ok)
        QFile::remove(temp);
    return ok;
}

bool TDbSchema::Upgrade(QSqlDatabase& db, QString* error)
{
    const int version = UserVersion(db, error);
    if (version < 0)
        return false;
    if (version >= Version)
        return true;
    // An empty or foreign file is no program database to bring up to date.
    if (!db.tables().contains(u"fxPrm"_s, Qt::CaseInsensitive)) {
        if (error)
            *error = u"这不是本程序的数据库（没有参数表 fxPrm）"_s;
        return false;
    }
    // All the upgrades commit together, so a failing script also undoes the earlier ones and their
    // user_version steps.
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (!ApplyUpgrades(db, version, error)) {
        db.rollback();
        return false;
    }
    return db.commit();
}
