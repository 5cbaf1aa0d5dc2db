#pragma once

// The data module: the one database connection and the shared routines every
// window reaches the database and the user's message boxes through.

#include "base/Dialogs.h"
#include "base/Errors.h"
#include "base/ProgramFolder.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

// A statement the database refused, or a database that cannot be reached for
// a change. The text is the database's own.
class TDbError final : public TError {
public:
    using TError::TError;
};

inline const QString DbFailMessage = QStringLiteral("连接数据库出现异常情况！");

class TsysData final {
public:
    // The connection is set up for the database of the program folder and
    // opens with the first statement. One instance at a time, on the main
    // thread; the routines below use it.
    TsysData();
    ~TsysData();
    TsysData(const TsysData&) = delete;
    TsysData& operator=(const TsysData&) = delete;

    static TsysData& Current();

    QString DatabasePath() const { return m_path; }
    // Opens the connection when it is not open. A missing file is never
    // created. False with the reason when the database cannot be reached.
    bool EnsureOpen(QString* reason = nullptr);
    // Lets go of the file, so that a restore can put another in its place;
    // the next statement opens it again.
    void Close();
    QSqlDatabase& Connection() { return myCon; }
    // The data layer's message, the file and the reason, for one box.
    QString FaultMessage(const QString& reason) const;
    // A warning when the database can be read but not changed; empty when it can.
    QString ReadOnlyWarning() const;
    bool IsReadOnly() const { return !ReadOnlyWarning().isEmpty(); }

    // The shared change statement: its text and its parameters, set by name.
    struct TCommon {
        QString Text;
        QStringList Markers;
        QStringList Arithmetic; // markers that stand in column arithmetic
        QMap<QString, QString> Values;
    };
    TCommon QueryCommon;

private:
    friend std::unique_ptr<QSqlQuery> OpenQuery(const QString& sql, const QMap<QString, QString>& params);
    QString m_path;
    QSqlDatabase myCon;
    QString m_reported; // the fault last shown, so that it is shown once
};

// Runs a SELECT. When it cannot run, shows the database message and returns
// the query unopened (isActive() false). The caller owns the query.
std::unique_ptr<QSqlQuery> OpenQuery(const QString& sql);

// A SELECT with its values bound by name (":key"), for statements that carry
// the user's text. Fails as OpenQuery does.
std::unique_ptr<QSqlQuery> OpenQuery(const QString& sql, const QMap<QString, QString>& params);

// All the changes made while it lives, or none: rolled back unless Commit
// was called. Throws TDbError when the database cannot start or end one.
class TDbTransaction final {
public:
    TDbTransaction();
    ~TDbTransaction();
    TDbTransaction(const TDbTransaction&) = delete;
    TDbTransaction& operator=(const TDbTransaction&) = delete;
    void Commit();

private:
    bool m_open = false;
};

// The change statements: SetSQL, SetParam once per marker, ExecCommon. Every
// value goes in as text and the database converts it to the column's type.
void SetSQL(const QString& sql);
void SetParam(const QString& name, const QString& value);
// True when at least one row was affected. Throws TDbError when the database
// refuses the statement or cannot be reached; a refused statement changes
// nothing.
bool ExecCommon();
// The three in one: the statement with its parameters by name, run.
bool ExecStatement(const QString& sql, const QMap<QString, QString>& params = {});

// The id of the row the last INSERT on the connection made; empty when none.
QString LastInsertId();

// The current local time as "yyyyMMddhhmmss".
QString NowStamp();

// A column of the current row as text; empty for NULL.
QString FieldText(const QSqlQuery& query, const char* column);
