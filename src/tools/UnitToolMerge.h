#pragma once

// The size merge tool: a list of sizes typed or pasted on the left, the
// quantities of equal sizes added up on the right and exported as comma-
// separated text. It touches neither the main window's lists nor the
// database. Opened modally, a new one each time.

#include <QDialog>

class QLabel;
class QPushButton;
class TGridView;
struct TMergedSize;

class TfrmToolMerge final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmToolMerge(QWidget* parent = nullptr);

    static constexpr int InputRows = 1999;
    static constexpr int ResultRows = 999; // more when more sizes are merged

    QLabel* lblNote;
    TGridView* sg1;       // 合并前: length, width, quantity in columns 1 to 3
    TGridView* sg2;       // 合并后: read-only
    QPushButton* Button1; // 全部清空
    QPushButton* Button4; // 从Excel粘贴
    QPushButton* Button2; // 计算
    QPushButton* Button3; // 导出结果

    // Empties the sizes of the input, keeping its quantities, and the results.
    void Button1Click();
    // The clipboard's lines into the input from its current cell; an empty
    // line keeps its row as it was.
    void Button4Click();
    // The merge into the results. A cell that does not convert throws, and
    // the results stay as they were.
    void Button2Click();
    // The results down to the first empty row, through the save dialog.
    void Button3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowMerged(const QList<TMergedSize>& sizes);
    void SetResult(int row, int column, const QString& text);
};
