#pragma once

// Sets the number of pieces of one remnant size.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmEditYlKcl final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditYlKcl(QWidget* parent = nullptr);

    QString YuliaoID;
    bool IsOK = false; // the quantity was stored

    // Replaces the stored quantity with the box's and closes.
    void Button1Click();

    QLineEdit* Edit1;
    QPushButton* Button1;
};
