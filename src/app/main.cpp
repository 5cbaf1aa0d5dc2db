// KAVOCut: the desktop program.

#include "app/DesktopPrinting.h"
#include "app/QtChinese.h"
#include "app/UnitMain.h"
#include "data/UnitDataUi.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(u"KAVOCut"_s);
    app.setApplicationDisplayName(u"《卡沃》系列软件"_s);
    app.setApplicationVersion(QStringLiteral(KAVO_VERSION));
    app.setWindowIcon(QIcon(u":/icons/kavocut.svg"_s));
    InstallQtChinese(app);

    // The message-box dialogs and the desktop printing are installed before the main window is
    // built, so its commands use them rather than the standard-error fallback.
    TMessageBoxDialogs dialogs;
    SetDialogs(&dialogs);
    TDesktopPrinting printing;
    SetPrinting(&printing);
    TsysData data;
    TfrmMain frmMain;
    // Without a window manager to maximise it, the window takes the screen itself.
    frmMain.setGeometry(frmMain.screen()->availableGeometry());
    frmMain.showMaximized();
    // mid(1) drops the program's own path and keeps only the user's arguments.
    frmMain.OpenCommandLine(app.arguments().mid(1));
    const int result = app.exec();
    // Both are uninstalled before the locals they point to are destroyed at return.
    SetPrinting(nullptr);
    SetDialogs(nullptr);
    return result;
}
