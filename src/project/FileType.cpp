/*
 * Registers a file extension with a freedesktop desktop. It writes a shared-mime-info package and
 * a hidden desktop entry under the user's data folder, then starts the database update tools
 * without waiting for them. The entry records the program folder in its path line, and a later
 * call finding the same line skips all writing. SetToolRunner replaces how the tools are started;
 * with no runner set, they are started detached.
 */
#include "project/FileType.h"

#include "project/UnitFileOpt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

QString DataHome()
{
    // On Linux this is usually the user's share folder, which holds both the mime and the
    // applications folders.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ProgId(const QString& ext)
{
    return ext + u"_Auto_File"_s;
}

TFileType::TToolRunner& ToolRunner()
{
    // A function-local static, set up once on first use and empty until SetToolRunner fills it.
    static TFileType::TToolRunner runner;
    return runner;
}

void RunTool(const QString& program, const QStringList& arguments)
{
    if (ToolRunner())
        ToolRunner()(program, arguments);
    else
        QProcess::startDetached(program, arguments);
}

QString MimeType(const QString& ext)
{
    return u"application/x-kavo-"_s + ext.toLower();
}

void Write(const QString& path, const QByteArray& bytes)
{
    // The parent folders are created first, since on a new account the mime packages or
    // applications folder may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!SaveWhole(path, bytes, &error))
        throw TFileError(u"无法登记文件类型：%1"_s.arg(error));
}

// An argument of a desktop entry's Exec line: quoted, with the characters the
// quoting reserves escaped, the backslashes once more for the entry's own
// string escapes, and "%" doubled so it is no field code.
QString Quoted(const QString& path)
{
    QString escaped = path;
    // First pass: the shell-style escapes inside double quotes, with the backslash replaced first
    // so the added backslashes are not doubled. Second pass: every backslash again, for the
    // entry's string escapes. For example, a"b becomes a\"b and then a\\"b.
    escaped.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s).replace(u'$', u"\\$"_s).replace(u'`', u"\\`"_s);
    escaped.replace(u'\\', u"\\\\"_s).replace(u'%', u"%%"_s);
    return u'"' + escaped + u'"';
}

} // namespace

QString TFileType::DesktopEntryPath(const QString& ext)
{
    return DataHome() + u"/applications/kavo-"_s + ProgId(ext) + u".desktop"_s;
}

QString TFileType::MimePackagePath(const QString& ext)
{
    return DataHome() + u"/mime/packages/kavo-"_s + ext.toLower() + u".xml"_s;
}

bool TFileType::RegisterFileType(const QString& ext, const QString& programFolder)
{
    // An empty folder means the running program's folder. The trailing slash lets the path line
    // and the file names below be joined directly.
    QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    folder = QDir(folder).absolutePath() + u'/';
    const QString entryPath = DesktopEntryPath(ext);
    const QString pathLine = u"X-KAVO-Path="_s + folder;

    // Already registered for this folder: nothing to write.
    QFile existing(entryPath);
    if (existing.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(existing.readAll()).split(u'\n');
        // The match is on a whole line, so a folder that only begins like the registered one does
        // not match. The MIME package must also still exist, or both files are written again.
        if (lines.contains(pathLine) && QFileInfo::exists(MimePackagePath(ext)))
            return false;
    }

    const QString mime = MimeType(ext);
    Write(MimePackagePath(ext), (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                 "  <mime-type type=\""_s +
                                 mime + u"\">\n    <comment>卡沃文件</comment>\n    <glob pattern=\"*."_s + ext +
                                 u"\" case-sensitive=\"false\"/>\n  </mime-type>\n</mime-info>\n"_s)
                                    .toUtf8());
    const QString icon = QFileInfo::exists(folder + u"kavocut.svg"_s) ? folder + u"kavocut.svg"_s : u"kavocut"_s;
    Write(entryPath, (u"[Desktop Entry]\n"
                      "Type=Application\n"
                      "Name=卡沃文件\n"
                      "Exec="_s +
                      Quoted(folder + u"KAVOCut"_s) + u" %f\n"_s + u"Icon="_s + icon + u"\n"_s + u"MimeType="_s + mime +
                      u";\n"_s + u"NoDisplay=true\n"_s + pathLine + u"\n"_s)
                         .toUtf8());

    // Tell the desktop, without waiting for it; the tools may be missing.
    const QString mimeTool = QStandardPaths::findExecutable(u"update-mime-database"_s);
    if (!mimeTool.isEmpty())
        RunTool(mimeTool, {DataHome() + u"/mime"_s});
    const QString desktopTool = QStandardPaths::findExecutable(u"update-desktop-database"_s);
    if (!desktopTool.isEmpty())
        RunTool(desktopTool, {DataHome() + u"/applications"_s});
    // True only when both files were written, since Write throws on failure; false means the
    // extension was already registered for this folder.
    return true;
}

void TFileType::SetToolRunner(TToolRunner runner)
{
    // The runner applies to every later registration in the process; an empty runner brings back
    // startDetached.
    ToolRunner() = std::move(runner);
}
