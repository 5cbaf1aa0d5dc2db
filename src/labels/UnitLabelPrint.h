#pragma once

// The label window ("打印标签"): the designer of the templates (the sheet's
// layout, its preview at a pixel per millimetre, one label at true size with
// its objects placed, selected, dragged and edited), the data table the
// labels are filled from, and printing, or a PDF where no printer is
// installed. A new window for each opening, shown modally; it reads what the
// main window hands over and changes nothing there.

#include "labels/LabelPainter.h"
#include "labels/LabelTemplate.h"
#include "optimizer/D2Records.h"
#include "results/UnitD2RectDisp.h"

#include <QDialog>
#include <QSet>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;
class QToolButton;
class TLabelSurface;

class TfrmLabelPrint final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLabelPrint(QWidget* parent = nullptr);
    ~TfrmLabelPrint() override;

    // Handed over by the main window before it is shown: the part list
    // (name, length, width, quantity as shown), the plan and its summary.
    QList<QStringList> PartRows;
    TD2RSchame CurSchame;
    TD2Rslt CurRslt;

    // The designer's state: the objects of the template shown, the label's
    // size in millimetres, the selected object (-1: none), the tool armed.
    QList<TLabelObject> LabelObjects;
    int LabelWidth = 0;
    int LabelHeight = 0;
    int SelObject = -1;
    int ToolKind = LabelKind::Pointer;

    // The label size, the sheet preview and the group caption, then the label.
    void DrawPhoto();
    // The empty label surface at the label's size.
    void DisplayLabel();
    // The label surface with every object and the selection.
    void PSObject();
    // Selects the object under the point (strictly inside, first in list
    // order) and shows its properties; -1 when none.
    int FindPhoto(int X, int Y);
    // The layout boxes as they stand.
    TLabelLayout Layout() const;
    // The data rows: every table row but the spare last one.
    QList<QStringList> DataRows() const;

    QComboBox* cb1; // "标签模板："
    QComboBox* cb2; // the templates' ids, hidden
    QLineEdit* txtPL;
    QLineEdit* txtPW;
    QSpinBox* sd1;
    QSpinBox* sd2;
    QLineEdit* txtlsp;
    QLineEdit* txttsp;
    QLineEdit* txtlcsp;
    QLineEdit* txtlrsp;
    QLabel* imgPnl;

    QGroupBox* gpLabel;
    QToolButton* btnArrow;
    QToolButton* BitBtn1; // 静态文本
    QToolButton* BitBtn2; // 动态字段
    QToolButton* BitBtn6; // 图像
    QToolButton* BitBtn5; // 当前日期
    QToolButton* btnCode128;
    QToolButton* btnQrCode;
    QScrollArea* scrollLabel;
    TLabelSurface* imgLabel;
    QLineEdit* txtDisText;
    QComboBox* cbFiled;
    QComboBox* cbCodeText; // a code's field or fixed text
    QPushButton* btnImg;
    QSpinBox* SpinEdit1;
    QLineEdit* txtL;
    QLineEdit* txtT;
    QLineEdit* txtR;
    QLineEdit* txtB;
    QPushButton* btnDel;
    QPushButton* btnSaveModal;

    QGroupBox* gpData;
    QRadioButton* optEle2;
    QRadioButton* optEle1;
    QRadioButton* optRemnant;
    QRadioButton* optExcel;
    QPushButton* Button1;
    QTableWidget* sgD;
    QPushButton* btnPrint;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cb1Change();
    void ChooseTool(int kind);
    void LayoutBoxEdited(QLineEdit* box);
    void SurfacePressed(QPoint at, Qt::MouseButton button);
    void SurfaceMoved(QPoint at);
    void SurfaceReleased(QPoint at, Qt::MouseButton button);
    // False, with the message shown, when no object is selected.
    bool HasSelection();
    void ShowProperties(const TLabelObject& object);
    void txtDisTextChange();
    void cbFiledChange();
    void cbCodeTextChange();
    void SpinEdit1Change();
    void PositionEdited(QLineEdit* box);
    void btnImgClick();
    void btnDelClick();
    void btnSaveModalClick();
    void btnPrintClick();
    void Button1Click();
    // Empties the table, then fills it from the source.
    void ChooseSource(QRadioButton* source);
    void SetDataRows(const QList<QStringList>& rows);
    void sgDItemChanged(int row);
    void ShowLabelCount();
    void ReportMissingPictures(TLabelPainter& painter);
    QString PictureFolder() const;

    std::unique_ptr<TLabelPainter> m_painter; // the designer's
    QSet<QString> m_reported;                 // picture files reported missing
    QPoint m_pressAt;
    QPoint m_offset;
    bool m_dragging = false;
    bool m_loading = false; // boxes and table filled by the window, not the user
    bool m_shown = false;
};
