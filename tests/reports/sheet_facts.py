"""What other programs read from a workbook we wrote, as JSON.

.xls through xlrd (formatting_info) and Gnumeric's ssconvert for the
pictures, .xlsx through openpyxl. Cells are named as the spreadsheet names
them ("A1"); a picture by the cells of its corners and how far down its last
row its bottom edge reaches (1.0: the row's bottom); the page by its paper
and the number of pages across the sheet is fitted to (0: not fitted).
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xls_probe  # noqa: E402


def name(row, col):
    letters = ""
    col += 1
    while col:
        col, rest = divmod(col - 1, 26)
        letters = chr(65 + rest) + letters
    return f"{letters}{row + 1}"


def xls_gnumeric(path):
    seen = xls_probe.gnumeric(path)
    fit = seen.get("fit") or {}
    page = {"pages_wide": fit.get("cols", 0) if fit.get("type") == "size_fit" else 0,
            "paper": "A4" if (seen.get("paper") or "").startswith("iso_a4") else seen.get("paper")}
    pictures = []
    for image in seen.get("images", []):
        bound = image["bound"]
        first, last = bound.split(":") if ":" in bound else (bound, bound)
        pictures.append({"from": first, "to": last, "bottom": image["offset"][3]})
    return pictures, "\n".join(seen["warnings"]), page


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    ws = book.sheet_by_index(0)
    facts = {"sheet": ws.name, "cells": {}, "merged": [], "widths": {}, "heights": {}}
    align = {0: "general", 1: "left", 2: "center", 3: "right"}
    for r in range(ws.nrows):
        for c in range(ws.ncols):
            cell = ws.cell(r, c)
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            b = xf.border
            sides = [b.left_line_style, b.right_line_style, b.top_line_style, b.bottom_line_style]
            colours = [b.left_colour_index, b.right_colour_index, b.top_colour_index, b.bottom_colour_index]
            value = cell.value if cell.ctype in (xlrd.XL_CELL_TEXT, xlrd.XL_CELL_NUMBER) else None
            facts["cells"][name(r, c)] = {
                "value": value,
                "size": font.height / 20,
                "bold": bool(font.bold),
                "align": align.get(xf.alignment.hor_align, str(xf.alignment.hor_align)),
                "border": "thin" if sides == [1] * 4 else ("none" if sides == [0] * 4 else str(sides)),
                "auto": all(c in (0x40, 0x7FFF, 0) for c in colours),
            }
    for r1, r2, c1, c2 in ws.merged_cells:
        facts["merged"].append(f"{name(r1, c1)}:{name(r2 - 1, c2 - 1)}")
    for c, info in ws.colinfo_map.items():
        facts["widths"][name(0, c)[:-1]] = info.width / 256
    for r, info in ws.rowinfo_map.items():
        facts["heights"][str(r + 1)] = info.height / 20
    facts["pictures"], facts["warnings"], facts["page"] = xls_gnumeric(path)
    return facts


def read_xlsx(path):
    import openpyxl
    ws = openpyxl.load_workbook(path).active
    facts = {"sheet": ws.title, "cells": {}, "merged": [str(m) for m in ws.merged_cells.ranges],
             "widths": {}, "heights": {}, "warnings": ""}
    merged_away = set()
    for m in ws.merged_cells.ranges:
        for row in ws.iter_rows(min_row=m.min_row, max_row=m.max_row, min_col=m.min_col, max_col=m.max_col):
            for cell in row:
                if (cell.row, cell.column) != (m.min_row, m.min_col):
                    merged_away.add(cell.coordinate)
    for row in ws.iter_rows():
        for cell in row:
            # openpyxl drops the look of the cells a merge covers.
            if cell.coordinate in merged_away:
                continue
            b = cell.border
            sides = [b.left.style, b.right.style, b.top.style, b.bottom.style]
            facts["cells"][cell.coordinate] = {
                "value": cell.value,
                "size": cell.font.sz,
                "bold": bool(cell.font.b),
                "align": cell.alignment.horizontal or "general",
                "border": "thin" if sides == ["thin"] * 4 else ("none" if sides == [None] * 4 else str(sides)),
                "auto": all(getattr(s.color, "auto", None) in (None, True) or s.color is None
                            for s in (b.left, b.right, b.top, b.bottom)),
            }
    fit = ws.sheet_properties.pageSetUpPr is not None and ws.sheet_properties.pageSetUpPr.fitToPage
    wide = ws.page_setup.fitToWidth
    facts["page"] = {"pages_wide": (1 if wide is None else int(wide)) if fit else 0,  # 1 when left out
                     "paper": "A4" if str(ws.page_setup.paperSize) == "9" else ws.page_setup.paperSize}
    for key, dim in ws.column_dimensions.items():
        if dim.width:
            facts["widths"][key] = dim.width
    for key, dim in ws.row_dimensions.items():
        if dim.height:
            facts["heights"][str(key)] = dim.height
    pictures = []
    for image in ws._images:
        a = image.anchor
        first = name(a._from.row, a._from.col)
        to_row, to_col = a.to.row, a.to.col
        height = ws.row_dimensions[to_row + 1].height or 15
        bottom = a.to.rowOff / 12700 / height
        if a.to.rowOff == 0:
            to_row, bottom = to_row - 1, 1.0
        if a.to.colOff == 0:
            to_col -= 1
        pictures.append({"from": first, "to": name(to_row, to_col), "bottom": bottom})
    facts["pictures"] = pictures
    return facts


if __name__ == "__main__":
    path = sys.argv[1]
    facts = read_xlsx(path) if path.lower().endswith(".xlsx") else read_xls(path)
    print(json.dumps(facts, ensure_ascii=False))
