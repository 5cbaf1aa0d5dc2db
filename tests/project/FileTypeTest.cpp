/*
 * Registers the FBL file type for KAVOCut under a temporary XDG_DATA_HOME, then reads back the
 * desktop entry and the MIME package that were written. The TSilentDesktopTools object records
 * each desktop tool it starts in Started, so those starts can be counted against the update tools
 * installed on the machine. Registering again from the same folder returns false. Another folder
 * rewrites the entry. A file standing where the applications folder must be makes registration
 * throw TFileError.
 */
#include "project/FileType.h"
#include "common/QtPrinters.h"
#include "common/SeamTwins.h"
#include "project/UnitFileOpt.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(FileType, IsRegisteredOncePerProgramFolder)
{
    QTemporaryDir xdg;
    // This is set before any path is asked for, so every file that registration writes lands in
    // the temporary folder.
    qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
    TSilentDesktopTools tools;
    const QString entry = TFileType::DesktopEntryPath(u"FBL"_s);
    ASSERT_TRUE(entry.startsWith(xdg.path()));

    EXPECT_TRUE(TFileType::RegisterFileType(u"FBL"_s, u"/opt/kavo one"_s));
    const QString text = Read(entry);
    EXPECT_TRUE(text.contains(u"Exec=\"/opt/kavo one/KAVOCut\" %f"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"MimeType=application/x-kavo-fbl;"_s));
    EXPECT_TRUE(Read(TFileType::MimePackagePath(u"FBL"_s)).contains(u"pattern=\"*.FBL\""_s));

    // The desktop is told through the tools that are there, once per write.
    int present = 0;
    for (const QString& tool : {u"update-mime-database"_s, u"update-desktop-database"_s})
        present += !QStandardPaths::findExecutable(tool).isEmpty();
    // The count depends on the machine: one start for each update tool found on PATH, and none
    // when neither is installed.
    ASSERT_EQ(tools.Started.size(), present);
    if (present > 0) {
        EXPECT_TRUE(tools.Started.front().Arguments.front().startsWith(xdg.path()));
    }

    // Started again from the same folder: nothing is written.
    EXPECT_FALSE(TFileType::RegisterFileType(u"FBL"_s, u"/opt/kavo one/"_s));
    EXPECT_EQ(tools.Started.size(), present);
    // From another folder: written anew.
    EXPECT_TRUE(TFileType::RegisterFileType(u"FBL"_s, u"/home/w/kavo"_s));
    EXPECT_TRUE(Read(entry).contains(u"Exec=\"/home/w/kavo/KAVOCut\" %f"_s));
    // Characters the Exec line reserves are escaped.
    EXPECT_TRUE(TFileType::RegisterFileType(u"FBL"_s, u"/opt/100% \"glass\""_s));
    // In the expected text the percent sign is doubled and each double quote is preceded by two
    // backslashes.
    EXPECT_TRUE(Read(entry).contains(u"Exec=\"/opt/100%% \\\\\"glass\\\\\"/KAVOCut\" %f"_s))
        << Read(entry).toStdString();
    // Later tests must not inherit a folder that is deleted when xdg goes out of scope.
    qunsetenv("XDG_DATA_HOME");
}

TEST(FileType, ARefusedWriteIsAnError)
{
    QTemporaryDir xdg;
    qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
    QFile blocker(xdg.filePath(u"applications"_s)); // a file where the folder must be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(TFileType::RegisterFileType(u"FBL"_s, u"/opt/kavo"_s), TFileError);
    qunsetenv("XDG_DATA_HOME");
}
