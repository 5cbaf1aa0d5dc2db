// Opens project files through the main window's open path, one after the
// other in one window, as a user would with "打开": for checking the reader
// and the drawing against malformed files under the sanitizers. Prints one
// line per file: its name, the milliseconds taken, and the first message
// shown (or "opened"). Runs on the offscreen platform in a throwaway program
// folder.

#include "app/UnitMain.h"
#include "data/UnitBLL.h"
#include "data/UnitData.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

class Answers final : public TDialogs {
public:
    void Info(const QString& message) override { Note(message); }
    bool Ask(const QString& message) override
    {
        Note(message);
        return false;
    }
    void Error(const QString& message) override { Note(message); }
    QString OpenFileName(const QString&) override { return Next; }
    QString SaveFileName(const QString&, const QString&) override { return {}; }
    QString FolderName(const QString&) override { return {}; }
    void Note(const QString& message)
    {
        if (First.isEmpty())
            First = message.simplified();
    }
    QString First;
    QString Next;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList files = app.arguments().mid(1);
    if (files.isEmpty()) {
        std::fputs("usage: open_files FILE.FBL...\n", stderr);
        return 2;
    }
    QTemporaryDir home;
    QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(u"KAVODB.mdb"_s),
                QDir(home.path()).filePath(u"KAVODB.mdb"_s));
    QFile::setPermissions(QDir(home.path()).filePath(u"KAVODB.mdb"_s), QFile::ReadOwner | QFile::WriteOwner);
    qputenv("KAVO_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());

    Answers answers;
    SetDialogs(&answers);
    {
        TsysData data;
        TfrmMain w;
        w.resize(1366, 768);
        w.show();
        for (const QString& file : files) {
            answers.First.clear();
            answers.Next = file;
            QElapsedTimer clock;
            clock.start();
            w.tlOpenFile->trigger();
            // Zoomed in and out once: the drawing of what was read, at two scales.
            w.tlZoomMax->trigger();
            w.tlZoomMin->trigger();
            QCoreApplication::processEvents();
            const QString outcome = answers.First.isEmpty() ? u"opened"_s : answers.First.left(160);
            std::printf("%s\t%lld\t%s\n", qPrintable(file), static_cast<long long>(clock.elapsed()),
                        qPrintable(outcome));
            std::fflush(stdout);
        }
    }
    SetDialogs(nullptr);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "peak memory: %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
