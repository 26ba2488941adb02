// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_lookup.h"

#include "logfile/log_choice.h"
#include "wording/visible_text.h"
#include "wording/wording.h"

namespace {

// A log that was found but cannot be reported on.
std::optional<QString> file_failure(const LogLookup& lookup) {
    const LogReading& log = lookup.reading.log;
    if (!log.exists)
        return wording::file_missing(visible_path(lookup.path));
    if (log.error)
        return wording::file_unreadable(visible_path(lookup.path), *log.error);
    return std::nullopt;
}

} // namespace

LogLookup look_up_log(const std::optional<std::filesystem::path>& named, const ReportRange& range,
                      const QDateTime& now, const MenuFolder& menu) {
    const LogChoice choice = choose_log(named, menu);
    LogLookup lookup{choice.path, {}, std::nullopt};
    if (!choice.found || choice.no_menu_folder) {
        lookup.failure = wording::log_not_found(choice, visible_path(choice.path));
        return lookup;
    }
    lookup.reading = read_report(choice.path, range, now);
    lookup.failure = file_failure(lookup);
    return lookup;
}
