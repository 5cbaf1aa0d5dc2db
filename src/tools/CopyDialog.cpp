/*
 * Provides the shared window for copying a database file: a path box, a progress bar, and OK and
 * close buttons, with captions passed in by the subclass. A subclass calls RunCopy with the copy
 * work. During the copy m_copying is set, the controls are disabled, and reject and closeEvent
 * refuse to close the window. A scope guard undoes all of this however the copy ends.
 */
#include "tools/CopyDialog.h"

#include "base/ProgramFolder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TCopyDialog::TCopyDialog(const TCaptions& captions, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(captions.Window);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    grpPath = new QGroupBox(captions.Group, this);
    lblPath = new QLabel(captions.Path, grpPath);
    txtPath = new QLineEdit(grpPath);
    txtPath->setObjectName(u"txtPath"_s);
    // Room for a whole path in the program folder, a safety copy's too.
    txtPath->setMinimumWidth(
        txtPath->fontMetrics().horizontalAdvance(u"/home/workshop/KAVOCut/还原前自动备份-20241225143.bak"_s) + 16);
    btnView = new QPushButton(u"浏览(&V)"_s, grpPath);
    btnView->setObjectName(u"btnView"_s);
    auto* pathRow = new QHBoxLayout(grpPath);
    pathRow->addWidget(lblPath);
    pathRow->addWidget(txtPath, 1);
    pathRow->addWidget(btnView);

    lblProgress = new QLabel(captions.Progress, this);
    prsBar = new QProgressBar(this);
    prsBar->setObjectName(u"prsBar"_s);
    prsBar->setRange(0, 100);
    prsBar->setValue(0);

    btnOK = new QPushButton(captions.OK, this);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setDefault(true);
    btnClose = new QPushButton(u"关闭(&C)"_s, this);
    btnClose->setObjectName(u"btnClose"_s);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grpPath);
    layout->addWidget(lblProgress);
    layout->addWidget(prsBar);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TCopyDialog::ChosenPath() const
{
    const QString path = txtPath->text().trimmed();
    // Empty text stays empty. Otherwise backslashes are accepted and a relative path is resolved
    // against the program folder, so bak/a.bak becomes bak/a.bak inside that folder. An absolute
    // path is returned as it is.
    return path.isEmpty() ? path : QDir(ProgramFolder()).absoluteFilePath(QDir::fromNativeSeparators(path));
}

QString TCopyDialog::RunCopy(const std::function<void(const TCopyProgress&)>& copy)
{
    const QList<QWidget*> controls = {txtPath, btnView, btnOK, btnClose};
    m_copying = true;
    for (QWidget* w : controls)
        w->setEnabled(false);
    prsBar->setValue(0);
    // Runs on the normal return, on the TBackupError return, and when any other exception passes
    // through, so the window never stays locked.
    const auto done = qScopeGuard([&] {
        m_copying = false;
        prsBar->setValue(0);
        for (QWidget* w : controls)
            w->setEnabled(true);
    });
    try {
        copy([this](int percent) {
            prsBar->setValue(percent);
            // The window stays drawn and answers; it is modal, so nothing else starts.
            QCoreApplication::processEvents();
        });
    } catch (const TBackupError& e) {
        // Only TBackupError is turned into a message; other exceptions go on to the caller.
        return e.Message();
    }
    return {};
}

void TCopyDialog::reject()
{
    // Both Escape and the close button come here, and during a copy they do nothing.
    if (!m_copying)
        QDialog::reject();
}

void TCopyDialog::closeEvent(QCloseEvent* event)
{
    if (m_copying)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
