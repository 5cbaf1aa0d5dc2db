#pragma once

// One worksheet as a report hands it to a spreadsheet writer: cells with
// their look, merged ranges, column widths, row heights and pictures. The
// .xls and the .xlsx writers both take it, so the two files agree.

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>
#include <variant>

enum class THAlign { General, Centre, Right };

struct TCellLook {
    double Points = 11; // font size
    bool Bold = false;
    THAlign Align = THAlign::General;
    bool Border = false; // thin, automatic colour, on all four sides
    bool operator==(const TCellLook&) const = default;
};

// No value: an empty cell that still shows its look (a border, say).
using TCellValue = std::variant<std::monostate, QString, double>;

struct TSheetCell {
    int Row = 0; // from 0
    int Col = 0; // from 0
    TCellValue Value;
    TCellLook Look;
};

struct TSheetRange {
    int FirstRow = 0;
    int FirstCol = 0;
    int LastRow = 0;
    int LastCol = 0;
};

struct TSheetPicture {
    int Row = 0; // the cell of its top-left corner
    int Col = 0;
    QByteArray Png;
    // The size shown, in pixels at 96 per inch; the PNG may hold more pixels
    // (sharper on paper and when zoomed).
    int Width = 0;
    int Height = 0;
};

struct TSheet {
    QString Name = QStringLiteral("Sheet1");
    QString FontName = QStringLiteral("宋体");
    double DefaultPoints = 11;          // the font of cells not listed
    std::map<int, double> ColumnWidths; // column -> width in characters, as the spreadsheet shows it
    std::map<int, double> RowHeights;   // row -> height in points
    QList<TSheetCell> Cells;            // at most one per row and column, in any order
    QList<TSheetRange> Merges;
    QList<TSheetPicture> Pictures; // in this order in the file
    // Printed on A4 portrait, shrunk to this many pages across (0: full size).
    int FitToPagesWide = 0;

    // The cell at row, col, made (empty, default look) when missing.
    TSheetCell& At(int row, int col)
    {
        for (TSheetCell& c : Cells)
            if (c.Row == row && c.Col == col)
                return c;
        TSheetCell& made = Cells.emplace_back();
        made.Row = row;
        made.Col = col;
        made.Look.Points = DefaultPoints;
        return made;
    }
};
