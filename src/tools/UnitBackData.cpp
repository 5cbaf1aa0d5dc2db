/*
 * The backup dialog. The path box starts with a proposed time-stamped name in the program folder,
 * and the browse button replaces it with such a name in a chosen folder. OK runs TDbBackup::Backup
 * through RunCopy and shows either success or the reason that came back.
 */
#include "tools/UnitBackData.h"

#include "base/Dialogs.h"
#include "base/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TfrmBackData::TfrmBackData(QWidget* parent)
    : TCopyDialog({u"数据备份"_s, u"备份路径"_s, u"备份到："_s, u"备份进度："_s, u"备份(&B)"_s}, parent)
{
    txtPath->setText(QDir::toNativeSeparators(TDbBackup::ProposedPath(ProgramFolder())));
    connect(btnView, &QPushButton::clicked, this, [this] { RunCommand([this] { btnViewClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { RunCommand([this] { btnOKClick(); }); });
}

void TfrmBackData::btnViewClick()
{
    const QString current = ChosenPath();
    // The folder picker starts in the folder of the current path when that folder exists,
    // otherwise in the program folder.
    const QString start = !current.isEmpty() && QFileInfo(current).absoluteDir().exists()
                              ? QFileInfo(current).absolutePath()
                              : ProgramFolder();
    const QString folder = Dialogs().FolderName(start);
    // After a cancel the path is empty, so OK then asks for a location instead of writing to an
    // old name.
    txtPath->setText(folder.isEmpty() ? QString() : QDir::toNativeSeparators(TDbBackup::ProposedPath(folder)));
}

void TfrmBackData::btnOKClick()
{
    const QString path = ChosenPath();
    if (path.isEmpty()) {
        ShowInfo(u"请选择备份位置!"_s);
        return;
    }
    const QFileInfo target(path);
    // Only an existing file is asked about; a new name goes straight to the copy.
    if (target.isFile() && !AskOK(u"文件 %1 已经存在，要用这次的备份替换它吗？"_s.arg(QDir::toNativeSeparators(path))))
        return;
    // An empty reason means the backup was written; otherwise it holds the failure's text.
    const QString reason = RunCopy([&path](const TCopyProgress& progress) { TDbBackup::Backup(path, progress); });
    ShowInfo(reason.isEmpty() ? u"数据备份成功!"_s : u"备份失败，请检查备份路径是否存在？\n"_s + reason);
}
