#pragma once

// The import dialogs' common part: a spreadsheet read into an editable grid
// of ten columns, the header row skipped or kept, and above each column a
// list saying what the column holds.

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TImportDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int Columns = 10;
    // roles: what a column can hold, after "忽略".
    TImportDialog(const QString& caption, const QStringList& roles, const QList<QStringList>& roleNames,
                  QWidget* parent = nullptr);

    bool IsOK = false;

    QLineEdit* txtPath;
    QPushButton* btnView; // 浏览..
    QCheckBox* CheckBox1; // 去掉Excel标题头
    QTableWidget* sgData;
    QList<QComboBox*> RoleLists; // cbCol1 to cbCol10
    QPushButton* btnOK;          // 开始导入(&I)

    // Reads the file into the grid; false (the message shown, the grid
    // empty) when it cannot be read. "浏览.." asks for the file first.
    bool ReadFile(const QString& path);
    // The grid's rows but the spare last one.
    QList<QStringList> Rows() const;
    // The column of each role (-1: none), from the lists as they are now.
    QList<int> RoleColumns() const;
    // The row of the file that grid row 0 came from.
    int FirstFileRow() const;

protected:
    // The row of controls above the grid, for a dialog's own boxes.
    QHBoxLayout* TopBar;
    virtual void Import() = 0;

private:
    void ShowRows();
    QStringList m_roles;
    QList<QStringList> m_roleNames;
    QList<QStringList> m_sheetRows; // as read, header included
};
