// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logfile/fault.h"
#include "logfile/menu_folder.h"

#include <QDate>
#include <QString>
#include <filesystem>

// Every text the menu's launcher shows. The folder's rule reports what is
// wrong; these words say it to the person who chose Pensumo in the menu.
namespace launcher_texts {

inline constexpr auto LAUNCHER = "pensumo-menu";
// Named in the dialog's title bar beside "Fehler" or "Hinweis".
inline const QString PROGRAM = QStringLiteral("Pensumo");

QString usage();
QString no_folder(MenuFolder::Missing missing);
QString folder_not_made(const FolderFailure& failure);
QString folder_not_entered(const std::filesystem::path& folder, const QString& reason);
QString not_started(const std::filesystem::path& program, const QString& reason);

// The menu entry's report actions: their program, the report program whose
// messages they show, the folder and names of the workbooks, and what fails.
inline constexpr auto REPORT_ACTION = "pensumo-menu-bericht";
inline constexpr auto REPORT_PROGRAM = "pensumo-bericht";
inline constexpr auto REPORTS_FOLDER = "Pensumo-Berichte";
// The hidden file in that folder that keeps what the actions wrote there.
inline constexpr auto WORKBOOK_RECORD = ".pensumo-arbeitsmappen";
// The dialog program's first argument for a note instead of an error.
inline constexpr auto NOTE_OPTION = "--hinweis";
// "Pensumo-KW01-2027.xlsx" for the ISO week of `monday`, in its week's year.
QString week_file_name(QDate monday);
// "Pensumo-2026-12.xlsx".
QString month_file_name(QDate first);
// The action of last month's working-time record, and its workbook's name:
// "Arbeitszeit-2026-12.xlsx".
inline constexpr auto WORK_TIME_PERIOD = "arbeitszeit-letzter-monat";
QString work_time_file_name(QDate first);
// "Pensumo-2026-12 (2).xlsx" for 2; `name` itself for 1.
QString numbered_file_name(const QString& name, int number);
// The folder of a period's timesheets: "2026-12", or "KW51-2026" for the
// week of `first`.
QString timesheets_folder_name(QDate first, bool week);
// The argument after the period that asks for timesheets.
inline constexpr auto TIMESHEETS_ARGUMENT = "stundennachweise";
QString report_usage();
QString report_without_folder(MenuFolder::Missing missing);
QString no_log_yet(const std::filesystem::path& log);
inline const QString NO_DOCUMENTS_FOLDER = QStringLiteral(
    "Der Bericht kann nicht entstehen: Es gibt weder einen Dokumente-Ordner noch einen "
    "Home-Ordner, in den er geschrieben werden könnte.");
inline const QString NOT_A_FOLDER = QStringLiteral("Dort steht etwas anderes als ein Ordner");
inline const QString LINK_IN_SHARED_FOLDER =
    QStringLiteral("Dort steht ein symbolischer Link, und in einem Ordner, in dem auch andere "
                   "schreiben dürfen, folgt Pensumo keinem Link");
QString reports_folder_not_made(const std::filesystem::path& folder, const QString& reason);
QString workbook_not_placed(const std::filesystem::path& workbook, const QString& reason);
QString report_failed(const QString& why);
QString report_timed_out(int minutes);
// The notes after a workbook was written: no program opened it; the one
// under its usual name stays, because of the lock file `lock` beside it or,
// with none, because it changed since the last report; what the actions
// wrote could not be kept for the next one.
QString no_opener(const std::filesystem::path& workbook);
// What the report said of the workbook it wrote, such as lines it skipped.
QString report_remarks(const std::filesystem::path& workbook, const QStringList& remarks);
QString workbook_kept(const std::filesystem::path& kept, const std::filesystem::path& lock,
                      const std::filesystem::path& workbook);
inline const QString NOT_READ_BACK =
    QStringLiteral("Die neue Arbeitsmappe lässt sich nicht wieder lesen");
// The notes after timesheets were written: one under its usual name stays
// as a person changed it; what the report said of them; nothing opens
// their folder.
QString timesheet_kept(const std::filesystem::path& kept, const std::filesystem::path& timesheet);
QString timesheets_remarks(const std::filesystem::path& folder, const QStringList& remarks);
QString no_folder_opener(const std::filesystem::path& folder);
QString record_not_kept(const std::filesystem::path& record, const QString& reason);
QString record_unusable(const std::filesystem::path& record, const Fault& reason);

} // namespace launcher_texts
