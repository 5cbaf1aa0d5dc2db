#pragma once

// Importing from a spreadsheet: materials into the stock (TfrmImportYl),
// and parts or sheets into the lists of a job (TfrmImportList).

#include "stock/ImportDialog.h"

class QComboBox;
class TCellTable;

class TfrmImportYl final : public TImportDialog {
    Q_OBJECT
public:
    explicit TfrmImportYl(QWidget* parent = nullptr);
    QComboBox* cbCateName;
    QComboBox* cbCateID; // hidden, the ids in the same order

protected:
    void Import() override;
};

class TfrmImportList final : public TImportDialog {
    Q_OBJECT
public:
    // sheets: the sheet list ("导入原材"), else the part list ("导入零件").
    TfrmImportList(TCellTable& list, bool sheets, QWidget* parent = nullptr);

protected:
    void Import() override;

private:
    TCellTable& m_list;
    bool m_sheets;
};
