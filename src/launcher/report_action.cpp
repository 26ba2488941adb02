// SPDX-License-Identifier: GPL-3.0-or-later
// pensumo-menu-bericht PENSUMO-BERICHT ZEITRAUM [stundennachweise]: what the
// menu entry's report actions start. Writes the workbook of the menu's log
// for this or last week or month, or last month's working-time record, with
// pensumo-bericht, whose path the action passes, into the documents folder,
// and opens it with the desktop's program for it; or the period's
// timesheets, one per group, into a folder of the period there, and opens
// that folder. A menu
// user has no terminal: every failure is shown in a dialog, and a note says
// where a workbook went that could not be opened or took a new name.
#include "command/report_status.h"
#include "launcher/failure.h"
#include "launcher/launcher_texts.h"
#include "launcher/timesheet_place.h"
#include "launcher/workbook_place.h"
#include "logfile/log_file.h"
#include "logfile/menu_folder.h"
#include "logfile/ownership.h"
#include "logfile/paths.h"
#include "tasklog/date_range.h"
#include "wording/wording.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

namespace texts = launcher_texts;

constexpr int TOOL_MSECS = 10'000;
// The report of a long log takes seconds; a desktop's opener may wait for
// the program it starts.
constexpr int REPORT_MSECS = 10 * 60'000;

struct Period {
    QDate first;
    QDate last;
    QString file_name;
    QString folder_name;
    // The options of a report other than the usual workbook.
    QStringList options = {};
};

std::optional<Period> period_named(const QString& name, QDate today) {
    if (name == QLatin1StringView(texts::WORK_TIME_PERIOD)) {
        const ReportRange range = shortcut_range(RangeShortcut::LastMonth, today);
        return Period{range.first, range.last, texts::work_time_file_name(range.first), {},
                      {QStringLiteral("--arbeitszeit")}};
    }
    const std::optional<RangeShortcut> shortcut = wording::shortcut_named(name);
    const bool offered = shortcut == RangeShortcut::Week || shortcut == RangeShortcut::LastWeek ||
                         shortcut == RangeShortcut::Month || shortcut == RangeShortcut::LastMonth;
    if (!offered)
        return std::nullopt;
    const ReportRange range = shortcut_range(*shortcut, today);
    const bool week = *shortcut == RangeShortcut::Week || *shortcut == RangeShortcut::LastWeek;
    return Period{range.first, range.last,
                  week ? texts::week_file_name(range.first) : texts::month_file_name(range.first),
                  texts::timesheets_folder_name(range.first, week)};
}

bool is_folder(const std::filesystem::path& path) {
    std::error_code unknown;
    return path.is_absolute() && std::filesystem::is_directory(path, unknown);
}

// The desktop's documents folder, or the home folder where there is no tool
// to name it or the folder it names is gone.
std::optional<std::filesystem::path> documents_folder() {
    QProcess tool;
    tool.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DOCUMENTS")});
    if (tool.waitForFinished(TOOL_MSECS) && tool.exitStatus() == QProcess::NormalExit &&
        tool.exitCode() == 0) {
        const std::filesystem::path named = tool.readAllStandardOutput().trimmed().toStdString();
        if (is_folder(named))
            return named;
    }
    const char* home = std::getenv("HOME");
    if (home && is_folder(home))
        return std::filesystem::path(home);
    return std::nullopt;
}

// What went wrong, or nothing; each step's failure in the words of the dialog.
using Failure = std::optional<QString>;

// A link in the person's own documents folder is theirs to lay; in one that
// others may write too, someone else may have laid it.
Failure make_reports_folder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_symlink(folder, error) && !links_trusted_in(folder.parent_path()))
        return texts::reports_folder_not_made(folder, texts::LINK_IN_SHARED_FOLDER);
    std::filesystem::create_directory(folder, error);
    if (error)
        return texts::reports_folder_not_made(folder, QString::fromStdString(error.message()));
    if (!std::filesystem::is_directory(folder, error))
        return texts::reports_folder_not_made(folder, texts::NOT_A_FOLDER);
    return std::nullopt;
}

// Paths come from the environment as bytes, which need not be UTF-8: such a
// path cannot pass through Qt's arguments whole, so the child reaches the
// file another way.
std::optional<QString> as_argument(const std::filesystem::path& path) {
    const QString decoded = QFile::decodeName(path.c_str());
    if (QFile::encodeName(decoded) != QByteArrayView(path.native()))
        return std::nullopt;
    return decoded;
}

// Ended at the time limit, the report removes its unfinished file itself.
bool ran_to_its_end(QProcess& process, int msecs) {
    if (process.waitForFinished(msecs))
        return process.exitStatus() == QProcess::NormalExit;
    process.terminate();
    if (!process.waitForFinished(TOOL_MSECS)) {
        process.kill();
        process.waitForFinished(TOOL_MSECS);
    }
    return false;
}

// The report's status, in a file in memory that the report is given by its
// descriptor and that is read once it has ended; none where the system
// makes no such file.
class StatusFile {
public:
    StatusFile()
        : descriptor_(::memfd_create("pensumo-bericht-status", 0)) {}
    ~StatusFile() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    StatusFile(const StatusFile&) = delete;
    StatusFile& operator=(const StatusFile&) = delete;

    // The option that names it to the report.
    QStringList option() const {
        if (descriptor_ < 0)
            return {};
        return {QStringLiteral("--status-fd=%1").arg(descriptor_)};
    }

    ReportStatus read() const {
        constexpr qsizetype MOST_BYTES = 1 << 20;
        QByteArray bytes(MOST_BYTES, Qt::Uninitialized);
        qsizetype size = 0;
        while (descriptor_ >= 0 && size < MOST_BYTES) {
            const ssize_t read = ::pread(descriptor_, bytes.data() + size, MOST_BYTES - size, size);
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                break;
            size += read;
        }
        return read_status(bytes.first(size));
    }

private:
    int descriptor_;
};

// What the report said of the log and the rates; not the patterns of the
// working-time record that matched nothing, as in most months the one of
// sick days.
QStringList report_remarks(const ReportStatus& status) {
    QStringList remarks;
    if (status.skipped.total() > 0)
        remarks << wording::skipped(status.skipped);
    for (const QString& group : status.rates_without_entries)
        remarks << wording::rate_without_entries(group);
    return remarks;
}

// Why the report failed, the path of the log as the person knows it. A
// report that ended before it could say why, as one out of memory does, said
// so on standard error alone.
QStringList report_failure(const ReportStatus& status, const QByteArray& standard_error,
                           const QString& log_argument, const std::filesystem::path& log) {
    QStringList failure = status.failure;
    if (failure.isEmpty()) {
        const QString name = QString::fromLatin1(texts::REPORT_PROGRAM) + QStringLiteral(": ");
        for (const QString& line :
             QString::fromUtf8(standard_error).split(u'\n', Qt::SkipEmptyParts))
            failure << (line.startsWith(name) ? line.sliced(name.size()) : line);
    }
    for (QString& sentence : failure)
        sentence.replace(log_argument, QFile::decodeName(log.c_str()));
    return failure;
}

struct ReportRun {
    Failure failure;
    // What the report said of a workbook it wrote, such as lines it skipped.
    QStringList remarks;
    // The timesheets it wrote, as its messages show their paths.
    QStringList timesheets = {};
};

// The report writes `output` ("--xlsx=NAME") into the current folder, and
// reads a log whose path Qt cannot pass through a descriptor of the log's
// folder.
ReportRun write_report(const QString& program, const std::filesystem::path& log,
                       const Period& period, const QString& output) {
    const std::optional<QString> log_path = as_argument(log);
    const int log_folder = log_path ? -1 : ::open(log.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    const QString log_argument = log_path.value_or(
        QStringLiteral("/dev/fd/%1/").arg(log_folder) + QFile::decodeName(log.filename().c_str()));
    const StatusFile status;
    QProcess report;
    report.start(program, QStringList{QStringLiteral("--datei=") + log_argument,
                                      QStringLiteral("--von=") + period.first.toString(Qt::ISODate),
                                      QStringLiteral("--bis=") + period.last.toString(Qt::ISODate),
                                      output} +
                              period.options + status.option());
    const bool started = report.waitForStarted(TOOL_MSECS);
    const bool ended = started && ran_to_its_end(report, REPORT_MSECS);
    if (log_folder >= 0)
        ::close(log_folder);
    if (!started)
        return {texts::not_started(to_path(program), report.errorString()), {}};
    if (!ended)
        return {texts::report_timed_out(REPORT_MSECS / 60'000), {}};
    const ReportStatus said = status.read();
    const QStringList remarks = report_remarks(said);
    if (report.exitCode() != 0)
        return {texts::report_failed((remarks + report_failure(said, report.readAllStandardError(),
                                                               log_argument, log))
                                         .join(u' ')),
                {}};
    return {std::nullopt, remarks, said.timesheets};
}

// xdg-open ends with an error when no program takes the file, after lines
// of its own for a terminal, which go to standard error and not into the
// note; some desktops only return once that program is closed.
bool opened(const std::filesystem::path& file) {
    QProcess opener;
    opener.setProcessChannelMode(QProcess::ForwardedChannels);
    opener.setChildProcessModifier([] { ::dup2(STDERR_FILENO, STDOUT_FILENO); });
    // From the current folder, where the path cannot be passed whole.
    const std::optional<QString> argument = as_argument(file);
    opener.start(
        QStringLiteral("xdg-open"),
        {argument.value_or(QStringLiteral("./") + QFile::decodeName(file.filename().c_str()))});
    if (!opener.waitForStarted(TOOL_MSECS))
        return false;
    opener.waitForFinished(-1);
    return opener.exitStatus() == QProcess::NormalExit && opener.exitCode() == 0;
}

struct Outcome {
    Failure failure;
    // What the person should know of a workbook that was written.
    QStringList notes;
};

// Enters the folder, where names pass through Qt whole whatever its path is,
// and reads its record; one that cannot be used stops the action before
// anything is written.
Failure enter_with_record(const std::filesystem::path& folder,
                          std::optional<WorkbookRecord>& record) {
    if (::chdir(folder.c_str()) != 0)
        return texts::reports_folder_not_made(folder, qt_error_string(errno));
    record.emplace(folder);
    if (record->unusable())
        return texts::record_unusable(record->path(), *record->unusable());
    return std::nullopt;
}

// The record is kept before the workbook is opened, since a desktop's opener
// may wait while the person changes it.
Outcome write_and_open(const QString& program, const std::filesystem::path& log,
                       const Period& period, const std::filesystem::path& folder) {
    std::optional<WorkbookRecord> entered;
    if (Failure failure = enter_with_record(folder, entered))
        return {failure, {}};
    WorkbookRecord& record = *entered;
    const WorkbookPlace place = place_workbook(folder, period.file_name, record);
    if (place.error)
        return {texts::workbook_not_placed(place.path, qt_error_string(place.error)), {}};
    const ReportRun run =
        write_report(program, log, period,
                     QStringLiteral("--xlsx=") + QFile::decodeName(place.path.filename().c_str()));
    if (run.failure) {
        release(place);
        return {run.failure, {}};
    }
    const std::optional<QString> unrecorded =
        record.remember(QFile::decodeName(place.path.filename().c_str()));
    Outcome outcome;
    if (!run.remarks.isEmpty())
        outcome.notes << texts::report_remarks(place.path, run.remarks);
    if (!opened(place.path))
        outcome.notes << texts::no_opener(place.path);
    if (place.kept)
        outcome.notes << texts::workbook_kept(*place.kept, place.lock, place.path);
    if (unrecorded)
        outcome.notes << texts::record_not_kept(record.path(), *unrecorded);
    return outcome;
}

// The report writes into a folder of its own in the period's, out of which
// each timesheet takes its place as a workbook does; then the period's
// folder opens, from its parent, where its path cannot be passed whole.
Outcome write_timesheets_and_open(const QString& program, const std::filesystem::path& log,
                                  const Period& period, const std::filesystem::path& folder) {
    std::optional<WorkbookRecord> entered;
    if (Failure failure = enter_with_record(folder, entered))
        return {failure, {}};
    WorkbookRecord& record = *entered;
    const HeldFolder here(".");
    const PrivateFolder written(here, ".Stundennachweise-");
    if (written.error())
        return {texts::workbook_not_placed(written.path(), qt_error_string(written.error())), {}};
    const ReportRun run = write_report(program, log, period,
                                       QStringLiteral("--pdf-je-gruppe=./") +
                                           QFile::decodeName(written.name().c_str()));
    if (run.failure)
        return {run.failure, {}};
    PlacedTimesheets placed = place_timesheets(written, folder, record);
    if (placed.failure)
        return {placed.failure, {}};
    Outcome outcome{std::nullopt, placed.notes};
    QStringList remarks = run.remarks;
    if (run.timesheets.isEmpty())
        remarks << wording::no_timesheets();
    if (!remarks.isEmpty())
        outcome.notes.prepend(texts::timesheets_remarks(folder, remarks));
    if (placed.placed > 0 && (::chdir("..") != 0 || !opened(folder)))
        outcome.notes << texts::no_folder_opener(folder);
    return outcome;
}

Outcome report_and_open(const QString& program, const QString& period_name, bool timesheets) {
    const std::optional<Period> period = period_named(period_name, QDate::currentDate());
    if (!period)
        return {texts::report_usage(), {}};
    const MenuFolder menu = menu_folder();
    if (menu.missing)
        return {texts::report_without_folder(*menu.missing), {}};
    const std::filesystem::path log = menu.path / LOG_FILE_NAME;
    std::error_code unknown;
    if (!std::filesystem::exists(log, unknown))
        return {texts::no_log_yet(log), {}};
    const std::optional<std::filesystem::path> documents = documents_folder();
    if (!documents)
        return {texts::NO_DOCUMENTS_FOLDER, {}};
    const std::filesystem::path folder = *documents / texts::REPORTS_FOLDER;
    if (Failure failure = make_reports_folder(folder))
        return {failure, {}};
    if (!timesheets)
        return write_and_open(program, log, *period, folder);
    const std::filesystem::path period_folder = folder / to_path(period->folder_name);
    if (Failure failure = make_reports_folder(period_folder))
        return {failure, {}};
    return write_timesheets_and_open(program, log, *period, period_folder);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const bool timesheets = argc == 4 && std::strcmp(argv[3], texts::TIMESHEETS_ARGUMENT) == 0;
    const Outcome outcome =
        argc == 3 || timesheets
            ? report_and_open(QFile::decodeName(argv[1]), QString::fromUtf8(argv[2]), timesheets)
            : Outcome{texts::report_usage(), {}};
    if (outcome.failure)
        return show_failure(texts::REPORT_ACTION, *outcome.failure);
    if (!outcome.notes.isEmpty())
        return show_note(texts::REPORT_ACTION, outcome.notes.join(QStringLiteral("\n\n")));
    return EXIT_SUCCESS;
}
