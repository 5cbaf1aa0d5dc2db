#include "base/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString ProgramFolder()
{
    const QString home = qEnvironmentVariable("KAVO_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    const QString installed = QCoreApplication::applicationDirPath();
    if (QFileInfo(installed).isWritable())
        return installed;
    // An installed copy in a folder the user cannot write keeps its files in
    // the user's data folder, seeded once from the installed ones.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir(own).mkpath(u"default"_s);
    for (const QString& file : {DbFileName, u"ringin.wav"_s}) {
        const QString target = QDir(own).filePath(file);
        if (!QFileInfo::exists(target) && QFile::copy(QDir(installed).filePath(file), target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return own;
}
