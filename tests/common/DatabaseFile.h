#pragma once

// A database file changed through a connection of its own, as another window
// or program would change it (GoogleTest tests).

#include "data/DbSchema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

// Runs the statements on the file; with upgrade, first brings it up to this
// program's version, as the desktop program does when it opens it.
inline void OnFile(const QString& path, const QStringList& statements, bool upgrade = false)
{
    const QString name = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QString error;
        if (upgrade) {
            ASSERT_TRUE(TDbSchema::Upgrade(db, &error)) << error.toStdString();
        }
        QSqlQuery q(db);
        for (const QString& sql : statements)
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}
