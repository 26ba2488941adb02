// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit_command.h"

#include "command/command_texts.h"
#include "editor/billed_doubts.h"
#include "editor/edit_request.h"
#include "editor/editor_process.h"
#include "editor/editor_texts.h"
#include "editor/log_check.h"
#include "editor/private_copy.h"
#include "editor/stop_time.h"
#include "logfile/billing_record.h"
#include "logfile/log_choice.h"
#include "logfile/log_file.h"
#include "logfile/log_folder.h"
#include "logfile/paths.h"
#include "logfile/reason_text.h"
#include "tasklog/clock.h"
#include "wording/visible_text.h"
#include "wording/wording.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace texts = editor_texts;

namespace {

void tell(CommandOutput& output, const QString& text) {
    output.out(text.toUtf8() + '\n');
}

void complain(CommandOutput& output, const QString& text) {
    output.err(QByteArray(texts::PROGRAM) + ": " + text.toUtf8() + '\n');
}

int fail(CommandOutput& output, const QString& text) {
    complain(output, text);
    return EXIT_FAILED;
}

// Without the slash that "." leaves at the end.
std::filesystem::path from_root(const std::filesystem::path& path) {
    std::error_code no_current_folder;
    // In /home/a, "." becomes "/home/a/" here, which has no file name, so its parent "/home/a" is
    // returned below. The root has no file name either and is kept as it is.
    const std::filesystem::path whole =
        std::filesystem::absolute(path, no_current_folder).lexically_normal();
    // Without a current folder there is nothing to put in front, so the name is shown as it was
    // given.
    if (no_current_folder)
        return path;
    return whole.has_filename() || whole == whole.root_path() ? whole : whole.parent_path();
}

// A name as the messages show it: from the root, its escapes visible.
QString shown(const std::filesystem::path& path) {
    return visible_path(from_root(path));
}

QString shown(const QString& name) {
    return shown(to_path(name));
}

// Whether the name leads to a log that can be read, found without reading it.
std::optional<QString> unreadable(const std::filesystem::path& path) {
    ReadMode look_only;
    look_only.newest_bytes = 0;
    const LogReading look = read_log(path, look_only);
    if (!look.exists)
        return wording::file_missing(shown(path));
    if (look.error)
        return wording::file_unreadable(shown(path), *look.error);
    return std::nullopt;
}

// Why the log chosen, as the report chooses it, cannot be edited.
std::optional<QString> choice_failure(const LogChoice& choice) {
    if (!choice.found || choice.no_menu_folder)
        return wording::log_not_found(choice, shown(choice.path));
    return unreadable(choice.path);
}

// With failure set, log_name is empty. The current folder may have changed even so, since the name
// is tested only after the chdir.
struct EnteredFolder {
    QString log_name;
    std::optional<QString> failure;
};

// The log, its lock and copies are reached by names relative to the log's
// folder, as in the window: a folder's name need not be UTF-8.
EnteredFolder enter_folder_of(const std::filesystem::path& log) {
    const std::filesystem::path folder = log.parent_path();
    // A bare file name has no parent path and already lies in the current folder.
    if (!folder.empty() && ::chdir(folder.c_str()) != 0)
        return {{}, texts::folder_not_entered(shown(folder), Fault::system(errno).detail)};
    const std::string name = log.filename().native();
    const QString decoded = QFile::decodeName(name.c_str());
    // The name must survive decoding and encoding byte for byte, or the QString would lead to
    // another file. The message takes only the file name, because the current folder is now the
    // log's: logs/a.tmp would be shown with logs twice.
    if (QFile::encodeName(decoded).toStdString() != name)
        return {{}, texts::name_not_utf8(shown(log.filename()))};
    return {decoded, std::nullopt};
}

// An empty result means that folder holds the lock.
std::optional<QString> lock_refusal(LogFolder& folder) {
    const LogFolder::LockOutcome outcome = folder.lock();
    if (outcome == LogFolder::LockOutcome::Locked)
        return std::nullopt;
    // The lock's name is relative, so it is made whole first; only then does it have a parent
    // folder to show.
    const std::filesystem::path lock = from_root(to_path(folder.lock_file_name()));
    return texts::lock_refused(outcome, visible_path(lock.parent_path()), visible_path(lock),
                               folder.lock_failure_reason(), folder.lock_holder());
}

// The edited text beside the log, where a person finds it again.
void keep_edit(CommandOutput& output, const LogFolder& folder, const LogReading& read,
               QByteArrayView edited) {
    const BackupCopy kept = keep_dated_copy(folder.temp_file, texts::EDITED_KIND, edited,
                                            read.permissions, Clock::now());
    complain(output,
             kept.error ? texts::edit_not_kept(*kept.error) : texts::edit_kept(shown(kept.path)));
}

// A failure can come after the log already has its new content. Only NotReplaced means that the
// new text is not in the log.
enum class Replacement { Done, NotReplaced, ReplacedWithFailure };

bool replaced_anyway(const LogFolder::SaveFailure& failure) {
    // FolderNotDurable counts as replaced, whatever after_replacing says.
    return failure.after_replacing || failure.reason.kind == Fault::Kind::FolderNotDurable;
}

// Replaces the log with `bytes`, its version read kept as a copy first, and
// tells `done` once it is replaced.
Replacement replace(CommandOutput& output, LogFolder& folder, const LogReading& read,
                    QByteArrayView bytes, const QStringList& done) {
    const LogFolder::Replaced replaced = folder.replace(read, bytes);
    const std::optional<LogFolder::SaveFailure>& failure = replaced.saved.failure;
    if (failure && !replaced_anyway(*failure)) {
        complain(output, texts::not_replaced(*failure));
        return Replacement::NotReplaced;
    }
    for (const QString& line : done)
        tell(output, line);
    tell(output, texts::previous_kept(shown(replaced.previous.path)));
    if (replaced.saved.changed_outside_copy)
        tell(output, texts::changed_meanwhile(shown(*replaced.saved.changed_outside_copy)));
    if (!failure)
        return Replacement::Done;
    complain(output, texts::replaced_but(*failure));
    return Replacement::ReplacedWithFailure;
}

// The running entries stopped and the totals derived, line by line.
QStringList notes(const CheckedLog& checked) {
    QList<std::pair<qsizetype, QString>> noted;
    for (const EndedRunning& ended : checked.ended)
        noted.append({ended.line, texts::ended(ended)});
    for (const DerivedTotal& total : checked.derived)
        noted.append({total.line, texts::derived(total)});
    std::stable_sort(noted.begin(), noted.end(),
                     [](const auto& one, const auto& other) { return one.first < other.first; });
    QStringList lines;
    for (const auto& [line, text] : noted)
        lines << text;
    return lines;
}

// The edit becomes the log in its own memory, so that a long log is held
// twice at most; the text as the editor left it is still in the copy.
int take_edit(CommandOutput& output, LogFolder& folder, const LogReading& read,
              const PrivateCopy& copy, const CheckedLog& checked, const PageBuffer& edited) {
    QStringList done = notes(checked);
    done << texts::replaced(shown(folder.temp_file), checked);
    switch (replace(output, folder, read, edited.view(), done)) {
    case Replacement::Done:
        return EXIT_DONE;
    case Replacement::NotReplaced: {
        const LogReading as_left = copy.read_back();
        keep_edit(output, folder, read,
                  as_left.read_to_end() ? as_left.bytes.view() : edited.view());
        break;
    }
    case Replacement::ReplacedWithFailure:
        break;
    }
    return EXIT_FAILED;
}

std::optional<QString> editor_failure(const EditorRun& ran) {
    const QString command = visible_bytes(ran.command);
    switch (ran.outcome) {
    case EditorRun::Outcome::Ended:
        return std::nullopt;
    case EditorRun::Outcome::NoneFound:
        return texts::editor_not_found();
    case EditorRun::Outcome::NotStarted:
        return texts::editor_not_started(command, Fault::system(ran.number).detail);
    case EditorRun::Outcome::Failed:
        return texts::editor_failed(command, ran.number);
    case EditorRun::Outcome::Interrupted:
    case EditorRun::Outcome::Killed:
        break;
    }
    return texts::editor_killed(command, ran.number);
}

// A line of standard input without its line feed; nothing once it has ended.
std::optional<QByteArray> read_line() {
    QByteArray line;
    // An int, since a char could not tell EOF from a byte of the input.
    for (int c; (c = std::fgetc(stdin)) != EOF;) {
        if (c == '\n')
            return line;
        line += char(c);
    }
    // Input that ends without a line feed still counts as a line: "b" and then the end gives "b".
    // An empty line has already been returned above as an empty array, not as nothing.
    return line.isEmpty() ? std::nullopt : std::optional(line);
}

enum class Answer { Yes, Edit, Discard, None };

bool on_terminal() {
    return ::isatty(STDIN_FILENO) != 0;
}

// Asks `prompt` until the answer is one it offers, "j" only where `offers_yes`;
// none without a terminal, or once its input has ended.
Answer ask_on_terminal(CommandOutput& output, const QString& prompt, bool offers_yes) {
    if (!on_terminal())
        return Answer::None;
    for (;;) {
        output.err(prompt.toUtf8());
        const std::optional<QByteArray> line = read_line();
        if (!line)
            return Answer::None;
        const QByteArray answer = line->trimmed().toLower();
        if (answer == "j" && offers_yes)
            return Answer::Yes;
        if (answer == "b")
            return Answer::Edit;
        if (answer == "v")
            return Answer::Discard;
    }
}

// Each doubt asked in turn, yes once every one is answered so; without a
// terminal each is named, with what to do instead.
Answer confirmed(CommandOutput& output, const QList<Doubt>& doubts) {
    if (!on_terminal()) {
        for (const Doubt& doubt : doubts)
            complain(output, texts::not_asked(doubt));
        return doubts.isEmpty() ? Answer::Yes : Answer::None;
    }
    for (const Doubt& doubt : doubts) {
        complain(output, texts::doubt(doubt));
        const Answer answer = ask_on_terminal(output, texts::question(doubt), true);
        if (answer != Answer::Yes)
            return answer;
    }
    return Answer::Yes;
}

// Yes where the edit is to be taken: without problems, each doubt confirmed.
Answer answer_to(CommandOutput& output, const CheckedLog& checked) {
    if (checked.problems.isEmpty())
        return confirmed(output, checked.doubts);
    for (const LineProblem& problem : checked.problems)
        complain(output, texts::problem(problem));
    return ask_on_terminal(output, texts::PROMPT, false);
}

// Told to end while the editor ran, as when its terminal is closed: what the
// editor saved of a change stays beside the log, unchecked, and the private
// copy goes.
int interrupted(CommandOutput& output, const LogFolder& folder, const LogReading& read,
                const PrivateCopy& copy, int signal) {
    const LogReading edited = copy.read_back();
    const bool changed = edited.read_to_end() && edited.bytes.view() != read.bytes.view();
    complain(output, texts::interrupted(signal, changed));
    if (changed)
        keep_edit(output, folder, read, edited.bytes.view());
    return EXIT_FAILED;
}

// What was billed of the log, so that a change to a billed entry is asked
// about; a record that cannot be read is named, and asks about nothing.
BillingRecord record_of_bills(CommandOutput& output, const LogFolder& folder) {
    const RecordReading record = read_billing_record(to_path(folder.temp_file));
    if (record.error)
        complain(output, texts::record_not_read(shown(record.path),
                                                as_sentence(wording::fault(*record.error))));
    else if (record.damaged)
        complain(output, texts::record_not_read(shown(record.path), texts::RECORD_DAMAGED));
    return record.record;
}

// The billed entries the edit changes or deletes, judged by the log it
// would write, which is kept in `written` for the replacement; only a log
// with bills has it made beside the edit.
QList<Doubt> doubts_of_bills(const BillingRecord& bills, const LogReading& read,
                             const PageBuffer& edited, const CheckedLog& checked,
                             std::optional<PageBuffer>& written) {
    if (bills.bills.isEmpty())
        return {};
    written.emplace(edited);
    write_checked_log(checked, *written);
    return billed_doubts(bills, read.bytes.view(), written->view());
}

// The editor on a private copy, again after each wrong or doubtful edit a
// person chose to go on with; the log is replaced only with a text without
// problems, its doubts confirmed.
int edit(CommandOutput& output, LogFolder& folder, const LogReading& read) {
    const BillingRecord bills = record_of_bills(output, folder);
    const PrivateCopy copy(read.bytes.view(), to_path(folder.temp_file).filename());
    if (copy.without_place())
        return fail(output, texts::NO_PRIVATE_PLACE);
    if (copy.error())
        return fail(output, texts::copy_not_made(wording::fault(*copy.error())));
    for (;;) {
        const EditorRun ran = run_editor(copy.file());
        if (ran.outcome == EditorRun::Outcome::Interrupted)
            return interrupted(output, folder, read, copy, ran.number);
        if (const std::optional<QString> failure = editor_failure(ran))
            return fail(output, *failure);
        LogReading edited = copy.read_back();
        if (!edited.read_to_end())
            return fail(output,
                        texts::edited_unreadable(edited.error.value_or(Fault::system(ENOENT))));
        CheckedLog checked = check_edited_log(read.bytes.view(), edited.bytes.view());
        std::optional<PageBuffer> written;
        if (checked.problems.isEmpty())
            checked.doubts += doubts_of_bills(bills, read, edited.bytes, checked, written);
        if (checked.unchanged) {
            tell(output, texts::unchanged(shown(folder.temp_file)));
            return EXIT_DONE;
        }
        const Answer answer = answer_to(output, checked);
        if (answer == Answer::Yes) {
            if (!written)
                write_checked_log(checked, edited.bytes);
            return take_edit(output, folder, read, copy, checked,
                             written ? *written : edited.bytes);
        }
        if (answer == Answer::Edit)
            continue;
        if (answer == Answer::Discard)
            complain(output, texts::DISCARDED);
        else
            keep_edit(output, folder, read, edited.bytes.view());
        return EXIT_EDIT_REFUSED;
    }
}

int stop_running(CommandOutput& output, LogFolder& folder, const LogReading& read,
                 const TypedTime& at) {
    const StoppedLog stopped = stop_running_entry(read.bytes.view(), read.index, at, Clock::now());
    switch (stopped.outcome) {
    case StoppedLog::Outcome::NothingRunning:
        return fail(output, texts::nothing_running(shown(folder.temp_file)));
    case StoppedLog::Outcome::UnreadableStart:
        return fail(output, texts::unreadable_start(stopped.entry));
    case StoppedLog::Outcome::BeforeStart:
        return fail(output, texts::before_start(stopped));
    case StoppedLog::Outcome::InFuture:
        return fail(output, texts::in_future(stopped));
    case StoppedLog::Outcome::Stopped:
        break;
    }
    const Replacement replaced =
        replace(output, folder, read, stopped.bytes, {texts::stopped(stopped)});
    return replaced == Replacement::Done ? EXIT_DONE : EXIT_FAILED;
}

// The log found and locked, and read only then: what the lock guards.
int open_and_run(CommandOutput& output, const EditRequest& request, const MenuFolder& menu) {
    const LogChoice choice = choose_log(request.file, menu);
    if (const std::optional<QString> failure = choice_failure(choice))
        return fail(output, *failure);
    const EnteredFolder entered = enter_folder_of(choice.path);
    if (entered.failure)
        return fail(output, *entered.failure);
    LogFolder folder(entered.log_name);
    if (const std::optional<QString> refusal = lock_refusal(folder))
        return fail(output, *refusal);
    // Read as the window reads it: a line that is not UTF-8 is the edit's to
    // mend, and the running entry is the one the window would stop.
    const LogReading read = read_log(folder.temp_file);
    if (!read.exists)
        return fail(output, wording::file_missing(shown(folder.temp_file)));
    if (!read.read_to_end())
        return fail(output, wording::file_unreadable(shown(folder.temp_file), *read.error));
    if (request.action == EditRequest::Action::StopRunning)
        return stop_running(output, folder, read, request.stop_at);
    return edit(output, folder, read);
}

} // namespace

int run_edit(const QList<QByteArray>& arguments, const MenuFolder& menu, CommandOutput& output) {
    const ParsedEditRequest parsed = parse_edit_request(arguments);
    if (parsed.usage_error) {
        complain(output, *parsed.usage_error);
        return fail(output, command_texts::help_hint(texts::PROGRAM));
    }
    switch (parsed.request.action) {
    case EditRequest::Action::Help:
        output.out(texts::help().toUtf8());
        return EXIT_DONE;
    case EditRequest::Action::Version:
        output.out(wording::version(texts::PROGRAM));
        return EXIT_DONE;
    case EditRequest::Action::Edit:
    case EditRequest::Action::StopRunning:
        break;
    }
    return open_and_run(output, parsed.request, menu);
}
