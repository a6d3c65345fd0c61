"""Reads an XLSX workbook back and prints what the export tests check, as JSON.

Usage: read_workbook.py WORKBOOK

For each sheet, in order: every cell that has a value or a style (its value,
data type and a compact style text), the merged ranges, the column widths in
character units, the frozen-pane cell and the hyperlinks.
"""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def rgb(color):
    if color is None or color.type != "rgb" or not isinstance(color.rgb, str):
        return None
    return "#" + color.rgb[-6:]


def style_text(cell):
    parts = []
    font = cell.font
    if font.sz is not None and float(font.sz) != 11:
        parts.append("%gpt" % float(font.sz))
    if font.b:
        parts.append("bold")
    if font.i:
        parts.append("italic")
    if rgb(font.color):
        parts.append(rgb(font.color))
    if cell.fill is not None and cell.fill.fill_type == "solid":
        parts.append("fill " + str(rgb(cell.fill.fgColor)))
    border = cell.border.left.style if cell.border is not None else None
    if border:
        sides = {cell.border.right.style, cell.border.top.style, cell.border.bottom.style}
        parts.append(border if sides == {border} else "mixed border")
    if cell.alignment.horizontal:
        parts.append(cell.alignment.horizontal)
    if cell.alignment.wrap_text:
        parts.append("wrap")
    return " ".join(parts)


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    out = {"sheets": book.sheetnames}
    for sheet in book.worksheets:
        cells = {}
        links = {}
        for row in sheet.iter_rows():
            for cell in row:
                style = style_text(cell)
                if cell.value is None and not style:
                    continue
                cells[cell.coordinate] = {"v": cell.value, "t": cell.data_type, "s": style}
                if cell.hyperlink is not None:
                    links[cell.coordinate] = cell.hyperlink.target
        widths = {}
        for dim in sheet.column_dimensions.values():
            if not dim.customWidth:
                continue
            for index in range(dim.min, dim.max + 1):
                widths[get_column_letter(index)] = int(dim.width)
        out[sheet.title] = {
            "cells": cells,
            "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
            "widths": widths,
            "freeze": sheet.freeze_panes,
            "links": links,
        }
    json.dump(out, sys.stdout, ensure_ascii=False)


main()
