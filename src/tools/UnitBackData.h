#pragma once

// "数据备份": the database copied to a backup file while the program keeps
// using it. Opened modally, a new one each time.

#include "tools/CopyDialog.h"

class TfrmBackData final : public TCopyDialog {
    Q_OBJECT
public:
    explicit TfrmBackData(QWidget* parent = nullptr);

    // The folder picker; a fresh time-stamped name in the folder chosen, an
    // empty path when cancelled.
    void btnViewClick();
    // Asks before an existing file is replaced.
    void btnOKClick();
};
