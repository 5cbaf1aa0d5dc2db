#pragma once

// The clipboard goes through this seam, so that tests neither read nor change
// the desktop's. Without one installed the windows use the system clipboard.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class TClipboard {
public:
    virtual ~TClipboard() = default;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
};
void SetClipboard(TClipboard* clipboard); // nullptr restores the system clipboard
// The clipboard installed; nullptr for the system's.
TClipboard* InstalledClipboard();

// Pasted text as lines of cells, as spreadsheets put rows on the clipboard:
// lines end at CR LF, LF or a lone CR, and a line break at the end adds no
// empty line; cells are separated by tabs, empty cells kept. Only maxLines
// lines and maxCells cells of each are split out, and a cell keeps at most
// maxCellLength characters (never half a surrogate pair).
QList<QStringList> SplitPastedText(QStringView text, qsizetype maxLines, qsizetype maxCells, qsizetype maxCellLength);
