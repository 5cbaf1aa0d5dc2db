#pragma once

// Books remnants of one size into the stock of a material by hand.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmYuliaoRuku final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmYuliaoRuku(QWidget* parent = nullptr);

    QString YlID;
    bool IsOK = false; // the booking ran

    // A size already in stock for the material gains the pieces, a new size
    // gets a row; then the dialog closes.
    void Button1Click();

    QLineEdit* Edit1; // length
    QLineEdit* Edit3; // width
    QLineEdit* Edit2; // pieces
    QPushButton* Button1;
    QPushButton* Button2;
};
