// SPDX-License-Identifier: GPL-3.0-or-later
// libxlsxwriter alone, without the report: as many rows as asked of the cells
// an entry takes in the workbook (a date, start and end, a duration, hours and
// a text), in the same constant-memory mode. Rows past a sheet's last go on in
// "Einträge 2" and so on, under a heading row left free on each sheet, as the
// report's entries do. What it takes is the least any workbook of that many
// entries can take with the library.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <xlsxwriter.h>

namespace {

struct Formats {
    lxw_format* date;
    lxw_format* time;
    lxw_format* duration;
    lxw_format* hours;
};

lxw_format* number_format(lxw_workbook* book, const char* code) {
    lxw_format* made = workbook_add_format(book);
    format_set_num_format(made, code);
    return made;
}

// False where the library refused a cell, which it would otherwise drop
// without a word.
bool write_entry(lxw_worksheet* sheet, lxw_row_t row, long entry, const Formats& formats) {
    constexpr double SECONDS_PER_DAY = 86400;
    static const char* const texts[] = {"Tagesplanung", "Angebot für Müller & Söhne",
                                        "Jahresabschluss: Belege fürs Steuerbüro sortieren"};
    const long start = entry * 7919 % 80000;
    const long seconds = entry * 104729 % 5400;
    lxw_error written[] = {
        worksheet_write_number(sheet, row, 0, 40000 + entry / 20, formats.date),
        worksheet_write_number(sheet, row, 1, start / SECONDS_PER_DAY, formats.time),
        worksheet_write_number(sheet, row, 2, (start + seconds) / SECONDS_PER_DAY, formats.time),
        worksheet_write_number(sheet, row, 3, seconds / SECONDS_PER_DAY, formats.duration),
        worksheet_write_number(sheet, row, 4, seconds / 3600.0, formats.hours),
        worksheet_write_string(sheet, row, 5, texts[entry % 3], nullptr),
    };
    for (const lxw_error error : written)
        if (error != LXW_NO_ERROR)
            return false;
    return true;
}

} // namespace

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
    const Formats formats{number_format(book, "dd.mm.yyyy"), number_format(book, "hh:mm:ss"),
                          number_format(book, "[h]:mm:ss"), number_format(book, "0.00")};
    lxw_worksheet* sheet = nullptr;
    lxw_row_t row = LXW_ROW_MAX;
    int part = 0;
    for (long entry = 1; entry <= rows; ++entry) {
        if (row + 1 >= LXW_ROW_MAX) {
            ++part;
            const std::string name = part == 1 ? "Einträge" : "Einträge " + std::to_string(part);
            sheet = workbook_add_worksheet(book, name.c_str());
            row = 0;
        }
        if (!sheet || !write_entry(sheet, ++row, entry, formats)) {
            std::fprintf(stderr, "bare_workbook: Zeile %ld nicht geschrieben\n", entry);
            return 1;
        }
    }
    return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}
