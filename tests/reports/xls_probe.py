#!/usr/bin/python3
"""Prints as JSON what readers that are not ours see in an .xls file.

xls_probe.py FILE [--gnumeric]

  container  olefile: the streams, the DIFAT sectors and any defects
  xlrd       cells with their font, alignment and borders, merged ranges,
             column widths, row heights, and what xlrd logged
  gnumeric   (with --gnumeric) ssconvert's copy: its warnings, the cells,
             the pictures with their anchors and the MD5 of their bytes, and
             the page set-up (the fit to pages, the paper)
"""

import base64
import gzip
import hashlib
import io
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import olefile
import xlrd

GNM = "{http://www.gnumeric.org/v10.dtd}"
ALIGN = {0: "general", 1: "left", 2: "centre", 3: "right"}
TYPE = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_BLANK: "blank"}


def container(path):
    ole = olefile.OleFileIO(path)
    result = {
        "streams": ole.listdir(),
        "difat_sectors": ole.num_difat_sectors,
        "issues": [str(message) for _, message in ole.parsing_issues],
    }
    ole.close()
    return result


def workbook(path):
    log = io.StringIO()
    book = xlrd.open_workbook(path, formatting_info=True, logfile=log)
    sheet = book.sheet_by_index(0)
    cells = []
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            b = xf.border
            cells.append({
                "row": r, "col": c,
                "type": TYPE.get(cell.ctype, str(cell.ctype)),
                "value": cell.value,
                "font": font.name, "twips": font.height, "bold": bool(font.bold), "weight": font.weight,
                "align": ALIGN.get(xf.alignment.hor_align, str(xf.alignment.hor_align)),
                "border": [b.left_line_style, b.right_line_style, b.top_line_style, b.bottom_line_style],
                "border_colours": [b.left_colour_index, b.right_colour_index,
                                   b.top_colour_index, b.bottom_colour_index],
            })
    return {
        "sheets": book.sheet_names(),
        "cells": cells,
        # inclusive, as the sheet model has them
        "merged": [[rlo, rhi - 1, clo, chi - 1] for rlo, rhi, clo, chi in sheet.merged_cells],
        "widths": {str(c): info.width for c, info in sheet.colinfo_map.items()},
        "heights": {str(r): {"twips": info.height, "custom": bool(info.height_mismatch)}
                    for r, info in sheet.rowinfo_map.items()},
        "default_height": sheet.default_row_height,
        "log": log.getvalue(),
    }


def warnings(stderr):
    # Gnumeric has no width table for most Chinese fonts and says so; that is
    # about its machine, not the file.
    return [line for line in stderr.splitlines()
            if line.strip() and "unknown widths for font" not in line]


def gnumeric(path):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "book.gnumeric")
        run = subprocess.run(["ssconvert", "-T", "Gnumeric_XmlIO:sax", path, out],
                             capture_output=True, text=True)
        if run.returncode != 0:
            return {"status": run.returncode, "warnings": warnings(run.stderr)}
        with open(out, "rb") as f:
            data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    root = ET.fromstring(data)
    sheet = root.find(f"{GNM}Sheets/{GNM}Sheet")
    cells = [{"row": int(c.get("Row")), "col": int(c.get("Col")), "value": c.text or ""}
             for c in sheet.iter(f"{GNM}Cell")]
    # The picture bytes sit once each at the end, named by the objects.
    stored = {image.get("name"): hashlib.md5(base64.b64decode(image.text or "")).hexdigest()
              for image in root.iter("GOImage")}
    images = []
    for image in sheet.iter(f"{GNM}SheetObjectImage"):
        content = image.find("Content")
        images.append({
            "bound": image.get("ObjectBound"),
            "offset": [float(v) for v in image.get("ObjectOffset", "").split()],
            "md5": stored.get(content.get("name")) if content is not None else None,
        })
    scale = sheet.find(f"{GNM}PrintInformation/{GNM}Scale")
    fit = {"type": scale.get("type"), "cols": int(scale.get("cols", "0")),
           "rows": int(scale.get("rows", "0"))} if scale is not None else None
    paper = sheet.find(f"{GNM}PrintInformation/{GNM}paper")
    return {"status": 0, "warnings": warnings(run.stderr), "sheet": sheet.find(f"{GNM}Name").text,
            "cells": cells, "images": images, "fit": fit, "paper": paper.text if paper is not None else None}


def main():
    path = sys.argv[1]
    result = {"container": container(path), "xlrd": workbook(path)}
    if "--gnumeric" in sys.argv[2:]:
        result["gnumeric"] = gnumeric(path)
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
