#pragma once

// A label template: the sheet of label stock (paper, rows and columns of equal
// labels, margins and gaps) and the objects printed on every label; where the
// labels and their objects land on paper, and the rows of the database.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

// The kinds of objects; 0 is the designer's pointer. Codes came later, so a
// template of the earlier kinds loads and saves unchanged.
namespace LabelKind {
enum { Pointer = 0, Text = 1, Field = 2, Picture = 3, Date = 4, Code128 = 5, QrCode = 6 };
}

// Object positions are pixels of the designer, always 96 to the inch, so that
// a template prints alike whatever screen it was drawn on.
inline constexpr double DesignPpi = 96;
inline constexpr double MmPerInch = 25.4;

struct TLabelObject {
    int Kind = LabelKind::Text;
    int Left = 0; // from the label's top-left corner; right and bottom exclusive
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    QString Content;
    int FontSize = 9; // points

    // Strictly inside: a point on an edge is outside.
    bool Contains(QPoint p) const { return Left < p.x() && p.x() < Right && Top < p.y() && p.y() < Bottom; }
    QRect Rect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    void MoveBy(QPoint offset);
    bool operator==(const TLabelObject&) const = default;

    // A new object of the kind at (x, y), with its first content and size.
    static TLabelObject Placed(int kind, int x, int y);
    // Codes keep the size they are given; texts and dates follow their text.
    static bool KeepsSize(int kind) { return kind == LabelKind::Picture || IsCode(kind); }
    static bool IsCode(int kind) { return kind == LabelKind::Code128 || kind == LabelKind::QrCode; }
};

// The index of the first object in list order that holds the point strictly
// inside, or -1.
int HitObject(const QList<TLabelObject>& objects, QPoint p);

// The layout boxes as the user typed them (whole millimetres), and the rows
// and columns.
struct TLabelLayout {
    QString PaperW = QStringLiteral("210");
    QString PaperH = QStringLiteral("297");
    int Rows = 8;
    int Cols = 3;
    QString MarLeft = QStringLiteral("5");
    QString MarTop = QStringLiteral("5");
    QString SpCol = QStringLiteral("3");
    QString SpRow = QStringLiteral("3");
    bool operator==(const TLabelLayout&) const = default;
};

// Halves to the even neighbour: 64.5 gives 64, 65.5 gives 66.
int RoundHalfEven(double value);

// The layout in whole millimetres.
struct TLabelGeometry {
    int PaperW = 210;
    int PaperH = 297;
    int Rows = 8;
    int Cols = 3;
    int MarLeft = 5;
    int MarTop = 5;
    int SpCol = 3;
    int SpRow = 3;

    // As the designer draws it: an empty box takes its default (210 and 297
    // for the paper, 0 for margins and gaps, 1 row or column).
    static TLabelGeometry ForDrawing(const TLabelLayout& layout);
    // As printing needs it: every box a whole number, the labels of some
    // size; otherwise nothing, and error names the box.
    static std::optional<TLabelGeometry> ForPrinting(const TLabelLayout& layout, QString* error);

    int LabelWidth() const;  // mm
    int LabelHeight() const; // mm
    int PerPage() const { return Rows * Cols; }
    // The top-left corner of the label in page row r and column c (from 0), mm.
    QPoint Origin(int r, int c) const;
    // Where data row i (from 0) goes: its page, its row and column there.
    struct TPlace {
        int Page = 0;
        int Row = 0;
        int Col = 0;
    };
    TPlace Place(int i) const;
};

// An object's rectangle in the dots of a device of dpi dots per inch, for a
// label whose corner is at originMm: the designer pixels scaled, the origin
// in millimetres, each edge rounded to the nearest dot.
QRect DotRect(const TLabelObject& object, double dpi, QPoint originMm);

// The templates of the database: layouts in labmdal, objects in lblmx.
class TLabelTemplates final {
public:
    struct TTemplate {
        QString Id;
        QString Name;
        TLabelLayout Layout;
        QList<TLabelObject> Objects; // in the order the rows were stored
    };
    struct TEntry {
        QString Id;
        QString Name;
    };
    static QList<TEntry> List();
    // Nothing when the template is not there.
    static std::optional<TTemplate> Load(const QString& id);
    // The layout and the objects replace the stored ones, all or nothing.
    // Throws TDbError.
    static void Save(const QString& id, const TLabelLayout& layout, const QList<TLabelObject>& objects);
};
