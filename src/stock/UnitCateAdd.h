#pragma once

// Adds a material category.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmCateAdd final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCateAdd(QWidget* parent = nullptr);

    bool IsOK = false; // the category was stored

    // Stores the trimmed name and closes; an empty name is asked for again.
    void btnOKClick();

    QLineEdit* txtCateName;
    QPushButton* btnOK;
};
