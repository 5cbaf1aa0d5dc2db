#pragma once

// The settings dialog: the calculation parameters and the captions, visibility
// and row counts of the two input lists.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QTabWidget;
class TGridView;

class TfrmSettings final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget* parent = nullptr);

    bool Saved = false;       // the parameters were stored
    bool DispChanged = false; // a caption cell or a show box was touched

    // Stores both tables as the dialog shows them; closes it when the
    // parameters were stored. A box holding a number out of its range is named
    // in a message and focused, and nothing is stored. Errors go to the
    // standard error box.
    void btnOKClick();

    QTabWidget* Pages;
    // Shows the controls that are hidden by default; ticked at the start when
    // one of them holds something other than its default.
    QCheckBox* chkAdvanced;
    QRadioButton* optPrioUti;
    QRadioButton* optPrioCut;
    QRadioButton* optPrioPrice;
    QRadioButton* optFirCutReg;
    QRadioButton* optFirCutH;
    QRadioButton* optFirCutV;
    QRadioButton* optLayReg;
    QRadioButton* optLayHStrip;
    QRadioButton* optLayVStrip;
    QLineEdit* txtWch;
    QLineEdit* txtBinL;
    QLineEdit* txtBinW;
    QLabel* lblBladeWidth;
    QLineEdit* txtBladeWidth;
    QCheckBox* chkWenLu;
    QCheckBox* CheckBox1;
    QSlider* TrackBar1;
    // 标准搜索 (index 0) or 深度搜索 (index 1), as TD2RPrm::Search.
    QComboBox* cboSearch;
    QGroupBox* grpFirCut;
    QGroupBox* grpLayOut;
    QGroupBox* grpEdge;
    QLineEdit* txtedgeTop;
    QLineEdit* txtEdgB;
    QLineEdit* txtedgeLeft;
    QLineEdit* txtedgeRight;
    TGridView* GridView1;
    TGridView* GridView2;
    QCheckBox* chkRawShowName;
    QCheckBox* chkRawShowDemo;
    QCheckBox* chkRawPrio;
    QCheckBox* chkRawPrice;
    QCheckBox* chkEleShowName;
    QCheckBox* chkEleShowDemo;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill();
    void ShowAdvanced(bool on);
    // The first number box whose text cannot be stored is named, brought to
    // the front and focused; false then.
    bool CheckNumbers();

    QList<QWidget*> m_advanced;
};
