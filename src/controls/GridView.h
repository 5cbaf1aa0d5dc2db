#pragma once

// The string grid of the settings dialog: column 0 numbers the rows and is
// fixed, the header shows the parts of Caption, and the row commands of the
// lists work on the current cell.

#include "base/CellTable.h"

#include <QPointer>
#include <QTableWidget>

class QKeyEvent;
class QMenu;

class TGridView final : public QTableWidget, public TCellTable {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TGridView(QWidget* parent = nullptr);

    // The column headers separated by "|"; columns 0 to 6 show theirs.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

    int RowCount() const override { return rowCount(); }
    QString Cell(int row, int column) const override;
    void SetCell(int row, int column, const QString& text) override;

    QMenu* RowMenu;

    // Data rows are all rows, data columns 1 to the last. A paste leaves
    // read-only cells as they are.
    void PasteData();
    void InsertRow();
    void MoveRowUp();
    void MoveRowDown();
    void DeleteRow();
    void ClearRows();
    void ExportList();
    bool ExportTo(const QString& path, QString* error = nullptr) const;

    // Ends an open cell editor, storing its text.
    void CommitEditing();

    // The keys of a spreadsheet: Ctrl+V pastes from the current cell as
    // PasteData does, Ctrl+C copies the selected rectangle, Delete empties the
    // selected editable cells. The editor, always open, sees them first: with
    // one cell selected it keeps Ctrl+C and Delete, and Ctrl+V of a single
    // value, as text keys.
    void CopySelectedCells() const;
    void EmptySelectedCells();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TGridViewDelegate;

    bool IsEditable(int row, int column) const;
    bool CellKey(QKeyEvent* event);
    bool EditorKey(QKeyEvent* event);

    void ApplyCaption();
    void NumberRows();

    QString m_caption;
    QPointer<QWidget> m_editor;
};

// Which rows SaveGridCSV writes: all of them, or those above the first row
// whose cells are all empty (a list that ends there, as the merge tool's).
enum class TCsvRows { All, UntilEmpty };

// Data columns 1 to columns of every row: each cell's text followed by a
// comma, a text with a comma in double quotes; CRLF after each line; GBK.
bool SaveGridCSV(const QTableWidget* grid, int columns, const QString& fileName, QString* error = nullptr,
                 TCsvRows rows = TCsvRows::All);
