#pragma once

// The page "原料信息" the add and the edit dialog of a material share: the
// boxes, the category lists, "自动编号" and the checks before a material is
// stored. What storing means is the dialog's own.

#include "stock/StockCatalog.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmYlInfo : public QDialog {
    Q_OBJECT
public:
    // Lists the categories and selects the first.
    TfrmYlInfo(const QString& caption, QWidget* parent);

    // Selects the category by its id, so that two categories of one name
    // stay apart; nothing when the id is not listed.
    void SetCategory(const QString& cateID);
    // The boxes, trimmed.
    TMaterialInput Input() const;

    // Checks the boxes and stores the material; a box that is empty or no
    // number is named and nothing is stored.
    void btnOKClick();

    // The category names and, hidden, their ids in the same order; typing a
    // listed name selects its id, any other text none.
    QComboBox* cbCateName;
    QComboBox* cbCateID;
    QLineEdit* txtYlCode;
    QCheckBox* CheckBox1; // "自动编号": the code becomes the time of day
    QLineEdit* txtYlName;
    QLineEdit* txtPrice;
    QLineEdit* txtLength;
    QLineEdit* txtWidth;
    QLineEdit* txtHoudu;
    QLineEdit* txtKcl;
    QLineEdit* txtColor;
    QCheckBox* chkCY;
    QPlainTextEdit* txtBz;
    QPushButton* btnOK;
    QPushButton* btnClose;

protected:
    // Runs inside RunCommand once the boxes passed; a refused value throws.
    virtual void Store(const TMaterialInput& material) = 0;
};
