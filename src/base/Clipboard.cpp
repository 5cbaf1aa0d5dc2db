/*
 * Keeps the installed clipboard in one file-local pointer, and splits pasted text into lines of
 * tab-separated cells within the caller's limits on lines, cells and cell length.
 */
#include "base/Clipboard.h"

namespace {

TClipboard* g_clipboard = nullptr;

} // namespace

void SetClipboard(TClipboard* clipboard)
{
    g_clipboard = clipboard;
}

TClipboard* InstalledClipboard()
{
    return g_clipboard;
}

QList<QStringList> SplitPastedText(QStringView text, qsizetype maxLines, qsizetype maxCells, qsizetype maxCellLength)
{
    const auto cut = [maxCellLength](QStringView cell) {
        if (cell.size() <= maxCellLength)
            return cell.toString();
        // A cut that would end on a high surrogate is made one shorter: with maxCellLength 4 and a
        // pair starting at index 3, only 3 characters are kept.
        const qsizetype size = cell[maxCellLength - 1].isHighSurrogate() ? maxCellLength - 1 : maxCellLength;
        return cell.first(size).toString();
    };
    QList<QStringList> lines;
    qsizetype from = 0;
    while (from < text.size() && lines.size() < maxLines) {
        qsizetype end = from;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        QStringList cells;
        for (qsizetype cell = from; cells.size() < maxCells;) {
            // Searching within text.first(end) keeps the tab search inside the current line.
            qsizetype tab = text.first(end).indexOf(u'\t', cell);
            if (tab < 0)
                tab = end;
            cells.append(cut(text.sliced(cell, tab - cell)));
            if (tab == end)
                break;
            cell = tab + 1;
        }
        lines.append(cells);
        // CR LF is skipped as one break; after the last line from reaches the end, so a trailing
        // break adds no empty line.
        from = end + (text.sliced(end).startsWith(u"\r\n") ? 2 : 1);
    }
    return lines;
}
