// SPDX-License-Identifier: GPL-3.0-or-later
// libxlsxwriter alone, without the report: as many rows as asked of the cells
// an entry takes in the workbook (a date, start and end, a duration, hours and
// a text), in the same constant-memory mode. What it takes is the least any
// workbook of that many entries can take with the library.
#include <cstdio>
#include <cstdlib>
#include <xlsxwriter.h>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: bare_workbook ZEILEN DATEI\n");
        return 2;
    }
    const long rows = std::strtol(argv[1], nullptr, 10);
    lxw_workbook_options options{LXW_TRUE, nullptr, LXW_TRUE};
    lxw_workbook* book = workbook_new_opt(argv[2], &options);
    if (!book)
        return 1;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Einträge");
    const auto format = [book](const char* number_format) {
        lxw_format* made = workbook_add_format(book);
        format_set_num_format(made, number_format);
        return made;
    };
    lxw_format* date = format("dd.mm.yyyy");
    lxw_format* time = format("hh:mm:ss");
    lxw_format* duration = format("[h]:mm:ss");
    lxw_format* hours = format("0.00");
    constexpr double SECONDS_PER_DAY = 86400;
    const char* texts[] = {"Tagesplanung", "Angebot für Müller & Söhne",
                           "Jahresabschluss: Belege fürs Steuerbüro sortieren"};
    for (lxw_row_t row = 1; row <= lxw_row_t(rows); ++row) {
        const long start = long(row) * 7919 % 80000;
        const long seconds = long(row) * 104729 % 5400;
        worksheet_write_number(sheet, row, 0, 40000 + row / 20, date);
        worksheet_write_number(sheet, row, 1, start / SECONDS_PER_DAY, time);
        worksheet_write_number(sheet, row, 2, (start + seconds) / SECONDS_PER_DAY, time);
        worksheet_write_number(sheet, row, 3, seconds / SECONDS_PER_DAY, duration);
        worksheet_write_number(sheet, row, 4, seconds / 3600.0, hours);
        worksheet_write_string(sheet, row, 5, texts[row % 3], nullptr);
    }
    return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}
