// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_lookup.h"

#include "report/report_texts.h"
#include "wording/visible_text.h"

namespace {

// A log that was found but cannot be reported on.
std::optional<QString> file_failure(const LogLookup& lookup) {
    const ReportReading::Log& log = lookup.reading.log;
    if (!log.exists)
        return report_texts::file_missing(visible_path(lookup.path));
    if (log.error)
        return report_texts::file_unreadable(visible_path(lookup.path), *log.error);
    return std::nullopt;
}

LogLookup read_at(const std::filesystem::path& path, const ReportRange& range,
                  const QDateTime& now) {
    return {path, read_report(path, range, now), std::nullopt};
}

} // namespace

LogLookup look_up_log(const std::optional<std::filesystem::path>& named, const ReportRange& range,
                      const QDateTime& now, const MenuFolder& menu) {
    LogLookup lookup = read_at(named.value_or(LOG_FILE_NAME), range, now);
    if (lookup.reading.log.exists || named) {
        lookup.failure = file_failure(lookup);
        return lookup;
    }
    if (menu.missing) {
        lookup.failure = report_texts::no_log_and_no_menu_folder(*menu.missing);
        return lookup;
    }
    lookup = read_at(menu.path / LOG_FILE_NAME, range, now);
    lookup.failure = lookup.reading.log.exists
                         ? file_failure(lookup)
                         : report_texts::no_log_here_or_in_menu(visible_path(lookup.path));
    return lookup;
}
