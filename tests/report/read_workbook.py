#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints what a spreadsheet reads from a workbook, one JSON array a line:
#   ["sheet", name, frozen cell, autofilter range]
#   ["print", sheet, orientation, paper size, pages wide, pages high, rows on
#    every page, header left, header right, footer centre]
#   ["cell", sheet, cell, type, value, number format]
# as openpyxl reads it: type "n" number, "s" text, "d" date or time, "f"
# formula. Dates print as 2026-12-28, times of day as 23:30:00, durations as
# their seconds, numbers as Python writes them. Texts print as a spreadsheet
# shows them: openpyxl leaves their escapes as they stand, where Excel and
# LibreOffice read "_x000D_" as a carriage return and "_x005F_" as "_".
import datetime
import json
import sys

import openpyxl
from openpyxl.utils.escape import unescape


def shown(value):
    if isinstance(value, datetime.datetime):
        return value.date().isoformat()
    if isinstance(value, datetime.time):
        return value.isoformat()
    if isinstance(value, datetime.timedelta):
        return str(round(value.total_seconds()))
    if isinstance(value, str):
        return unescape(value)
    return str(value)


workbook = openpyxl.load_workbook(sys.argv[1])
for sheet in workbook.worksheets:
    print(json.dumps(["sheet", sheet.title, sheet.freeze_panes, sheet.auto_filter.ref],
                     ensure_ascii=False))
    # Pages wide and high count only where the sheet is fitted to pages; the
    # file leaves out the format's default of 1.
    fitted = sheet.sheet_properties.pageSetUpPr and sheet.sheet_properties.pageSetUpPr.fitToPage
    setup = sheet.page_setup

    def pages(count):
        return str(1 if count is None else count) if fitted else None

    paper = None if setup.paperSize is None else str(setup.paperSize)
    print(json.dumps(["print", sheet.title, setup.orientation, paper,
                      pages(setup.fitToWidth),
                      pages(setup.fitToHeight), sheet.print_title_rows,
                      sheet.oddHeader.left.text, sheet.oddHeader.right.text,
                      sheet.oddFooter.center.text], ensure_ascii=False))
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is not None:
                print(json.dumps(["cell", sheet.title, cell.coordinate, cell.data_type,
                                  shown(cell.value), cell.number_format], ensure_ascii=False))
