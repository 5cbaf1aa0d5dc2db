/*
 * The restore dialog. The browse button fills the path from an open dialog for .bak files. OK runs
 * TDbBackup::Restore through RunCopy and keeps the safety copy's path for the success message;
 * Restored is set only when no reason came back.
 */
#include "tools/UnitRestoreData.h"

#include "base/Dialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TfrmRestoreData::TfrmRestoreData(QWidget* parent)
    : TCopyDialog({u"数据还原"_s, u"数据文件位置"_s, u"数据路径："_s, u"还原进度："_s, u"还原(&R)"_s}, parent)
{
    connect(btnView, &QPushButton::clicked, this, [this] { RunCommand([this] { btnViewClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { RunCommand([this] { btnOKClick(); }); });
}

void TfrmRestoreData::btnViewClick()
{
    const QString file = Dialogs().OpenFileName(u"备份文件 (*.bak)"_s);
    if (!file.isEmpty())
        txtPath->setText(QDir::toNativeSeparators(file));
}

void TfrmRestoreData::btnOKClick()
{
    const QString path = ChosenPath();
    if (path.isEmpty()) {
        ShowInfo(u"请选择数据文件!"_s);
        return;
    }
    QString safety;
    const QString reason =
        RunCopy([&path, &safety](const TCopyProgress& progress) { safety = TDbBackup::Restore(path, progress); });
    if (!reason.isEmpty()) {
        ShowInfo(u"数据还原失败，请检查路径是否存在？\n"_s + reason);
        return;
    }
    Restored = true;
    ShowInfo(safety.isEmpty() ? u"数据还原成功!"_s
                              : u"数据还原成功!\n还原前的数据已保存为 "_s + QDir::toNativeSeparators(safety));
}
