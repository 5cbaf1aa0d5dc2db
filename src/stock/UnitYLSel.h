#pragma once

// The stock picker: materials and remnants with tick boxes, searched by name
// as one types; the ticked ones go into the sheet list.

#include "stock/StockCatalog.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TPickModel;

class TfrmYLSel final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmYLSel(QWidget* parent = nullptr);

    // Set by "确定(&O)" only.
    bool IsOK = false;

    QLineEdit* txtKey;
    QPushButton* Button1; // 全选
    QPushButton* BitBtn2; // 反选: clears every tick
    QPushButton* BitBtn1; // 确定(&O)
    QCheckBox* CheckBox1; // 仅显示原材
    QTableView* lstYL;
    QLabel* StatusPanel;

    struct TPicked {
        QString YlID;
        QString YlName;
        QString Length;
        QString Width;
        QString Price;
        QString Kcl;
    };
    // The ticked items, top to bottom.
    QList<TPicked> Picked() const;
    int ItemCount() const;
    // Ticks or clears an item as a click on its box does.
    void SetTicked(int row, bool on);

private:
    void Reload();
    TPickModel* m_model;
};
