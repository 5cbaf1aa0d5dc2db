#pragma once

// What the backup and restore dialogs share: a path with "浏览(&V)" in a
// group box, a progress bar and two buttons. While a copy runs the bar moves,
// the window is repainted and the buttons are off, and the window cannot be
// closed.

#include "tools/DbBackup.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TCopyDialog : public QDialog {
    Q_OBJECT
public:
    QGroupBox* grpPath;
    QLabel* lblPath;
    QLineEdit* txtPath;
    QPushButton* btnView;
    QLabel* lblProgress;
    QProgressBar* prsBar;
    QPushButton* btnOK;
    QPushButton* btnClose;

    bool IsCopying() const { return m_copying; }
    // Not while a copy runs: it would be left half-way.
    void reject() override;

protected:
    struct TCaptions {
        QString Window, Group, Path, Progress, OK;
    };
    TCopyDialog(const TCaptions& captions, QWidget* parent);

    // The trimmed path, a relative one taken from the program folder.
    QString ChosenPath() const;
    // Runs copy with the bar following its progress; the bar is back at 0
    // afterwards. The reason when it threw TBackupError, else empty.
    QString RunCopy(const std::function<void(const TCopyProgress&)>& copy);

    void closeEvent(QCloseEvent* event) override;

private:
    bool m_copying = false;
};
