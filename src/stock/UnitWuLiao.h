#pragma once

// The stock window: the material categories, the materials of the selected
// category and the remnants of the current material. Every change goes to the
// database at once through a small dialog and the lists are read again.
// Opened modally: TfrmWuLiao(parent).exec().

#include <QDialog>

class QAction;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TStockListModel;

class TfrmWuLiao final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWuLiao(QWidget* parent = nullptr);

    // The selected tree node: its category (empty for the root and before
    // anything is selected) and its caption.
    QString CurCateID;
    QString CurCateName;

    void LoadCate();
    // The materials of the selected category, all for the root or no
    // selection; the current material stays current when it is still listed.
    void LoadYuanLiao();
    // The remnants of the current material; none while no material is listed.
    void LoadYuLiao();
    // The add dialog's call after each material it stored.
    void ReLoadData();

    // The current material's or remnant's column; empty when there is none.
    QString YlField(const QString& column) const;
    QString YuliaoField(const QString& column) const;

    QToolButton* btnCateAdd;
    QToolButton* btnEditCate;
    QToolButton* btnCateDel;
    QToolButton* btnDRyl;
    QToolButton* btnYlAdd;
    QToolButton* btnYlEdit;
    QToolButton* btnYlDel;
    QToolButton* btnImportYl;

    QTabWidget* pcCate; // "原材类别"
    QTreeWidget* treeCate;
    QAction* popCateAdd;
    QAction* popCateEdit;
    QAction* popCateDel;

    QTabWidget* pcYl; // "原材数据", captioned with the selected category
    QTableView* dgYl;

    QTabWidget* pcYuliao; // "余料库存"
    QToolButton* ToolButton5;
    QToolButton* ToolButton3;
    QToolButton* ToolButton2;
    QToolButton* ToolButton1;
    QTableView* dgYuliao;

private:
    void treeCateChange(QTreeWidgetItem* node);
    void treeCateEdited(QTreeWidgetItem* node);
    void btnCateAddClick();
    void btnEditCateClick();
    void btnCateDelClick();
    void btnYlAddClick();
    // The material import; the lists show what it brought.
    void btnDRylClick();
    void btnYlEditClick();
    void btnYlDelClick();
    void ToolButton5Click();
    void ToolButton3Click();
    void ToolButton2Click();
    void Export(const QTableView* list, const TStockListModel* model);

    TStockListModel* m_yl;
    TStockListModel* m_yuliao;
    bool m_filling = false; // the tree or a list is being filled, not changed by the user
};
