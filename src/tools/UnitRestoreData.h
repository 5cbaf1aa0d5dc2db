#pragma once

// "数据还原": a backup put in the place of the database, checked first and
// with the database saved before it is replaced. Opened modally, a new one
// each time; the owner reads its settings again when Restored.

#include "tools/CopyDialog.h"

class TfrmRestoreData final : public TCopyDialog {
    Q_OBJECT
public:
    explicit TfrmRestoreData(QWidget* parent = nullptr);

    bool Restored = false; // a backup replaced the database

    // The open dialog for "*.bak"; a cancel keeps the path.
    void btnViewClick();
    void btnOKClick();
};
