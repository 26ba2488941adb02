// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/power_cut_trace.h"

#include "logfile/log_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace power_cut {
namespace {

// One finished system call as strace printed it.
struct Call {
    QByteArray name;
    QList<QByteArray> args;
    QByteArray result;

    QByteArray arg(qsizetype index) const { return args.value(index); }
    bool succeeded() const { return !result.startsWith('-') && !result.startsWith('?'); }
};

bool opens(char c) {
    return c == '(' || c == '[' || c == '{' || c == '<';
}

bool closes(char c) {
    return c == ')' || c == ']' || c == '}' || c == '>';
}

// Where the quote or bracket that `text` opens at `at` is closed, or its end.
qsizetype closing(const QByteArray& text, qsizetype at) {
    if (text.at(at) == '"') {
        for (++at; at < text.size() && text.at(at) != '"'; ++at)
            at += text.at(at) == '\\' ? 1 : 0;
        return at;
    }
    for (int depth = 0; at < text.size(); ++at) {
        const char c = text.at(at);
        if (c == '"')
            at = closing(text, at);
        else if (opens(c))
            ++depth;
        else if (closes(c) && --depth == 0)
            return at;
    }
    return at;
}

// "name(a, "b, c", {d, e}) = result", split at the top-level commas.
std::optional<Call> parse_call(const QByteArray& text) {
    const qsizetype open = text.indexOf('(');
    if (open <= 0)
        return std::nullopt;
    Call call{text.left(open), {}, {}};
    qsizetype start = open + 1;
    for (qsizetype at = start; at < text.size(); ++at) {
        const char c = text.at(at);
        if (c == '"' || opens(c)) {
            at = closing(text, at);
            continue;
        }
        if (c != ',' && c != ')')
            continue;
        if (c == ',' || at > start)
            call.args.append(text.mid(start, at - start).trimmed());
        start = at + 1;
        if (c == ')') {
            const qsizetype equals = text.indexOf(" = ", at);
            if (equals < 0)
                return std::nullopt;
            call.result = text.mid(equals + 3).trimmed();
            return call;
        }
    }
    return std::nullopt;
}

// Undoes strace's escapes: \ooo for a byte, \n, \t, and a backslash before
// any other character for itself.
QString unescaped(QByteArrayView text) {
    QByteArray bytes;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) != '\\' || at + 1 == text.size()) {
            bytes += text.at(at);
            continue;
        }
        const char next = text.at(++at);
        if (next < '0' || next > '7') {
            bytes += next == 'n' ? '\n' : next == 't' ? '\t' : next;
            continue;
        }
        int value = next - '0';
        for (int digits = 1;
             digits < 3 && at + 1 < text.size() && text.at(at + 1) >= '0' && text.at(at + 1) <= '7';
             ++digits)
            value = value * 8 + (text.at(++at) - '0');
        bytes += char(value);
    }
    return QString::fromUtf8(bytes);
}

// The text of a quoted argument, also of one cut short ("abc"...).
QString string_arg(const QByteArray& arg) {
    if (!arg.startsWith('"'))
        return {};
    return unescaped(QByteArrayView(arg).sliced(1, closing(arg, 0) - 1));
}

// A descriptor as -y prints it: 5</path> or AT_FDCWD</path>, maybe followed
// by (deleted).
struct Descriptor {
    int number = -1;
    QString path;
    bool deleted = false;
};

std::optional<Descriptor> descriptor_arg(const QByteArray& arg) {
    const qsizetype open = arg.indexOf('<');
    if (open < 0)
        return std::nullopt;
    const qsizetype close = closing(arg, open);
    bool number_ok = false;
    const int number = arg.left(open).toInt(&number_ok);
    return Descriptor{number_ok ? number : -1,
                      unescaped(QByteArrayView(arg).sliced(open + 1, close - open - 1)),
                      arg.mid(close + 1).startsWith("(deleted)")};
}

// Joins the halves strace prints when another thread's call comes between
// them, and drops the process id in front of each line.
class TraceLines {
public:
    std::optional<QByteArray> take(QByteArray line) {
        const qsizetype space = line.indexOf(' ');
        bool has_pid = false;
        const QByteArray pid = line.left(space);
        pid.toInt(&has_pid);
        QByteArray body = has_pid ? line.mid(space).trimmed() : line.trimmed();
        static constexpr char UNFINISHED[] = " <unfinished ...>";
        if (body.endsWith(UNFINISHED)) {
            unfinished.insert(pid, body.chopped(qsizetype(sizeof UNFINISHED) - 1));
            return std::nullopt;
        }
        if (body.startsWith("<... ")) {
            const qsizetype resumed = body.indexOf("resumed>");
            return resumed < 0 ? std::nullopt
                               : std::optional(unfinished.take(pid) + body.mid(resumed + 8));
        }
        if (body.startsWith("---") || body.startsWith("+++"))
            return std::nullopt;
        return body;
    }

private:
    QHash<QByteArray, QByteArray> unfinished;
};

// A file as the trace has met it, under whatever names and descriptors.
struct File {
    // Nothing written since its last fsync or fdatasync, or nothing at all.
    bool synced = true;
    // Its last name is gone.
    bool deleted = false;
};

// A name created, renamed, linked or deleted whose folder is not synced yet.
struct Unsynced {
    QString folder;
    QString change;
    // The file a creation made, for rule 3; -1 for other changes.
    int file = -1;
};

// The *at calls name a folder descriptor before each name.
bool with_directory(const QByteArray& call) {
    return call != "creat" && (call.endsWith("at") || call.endsWith("at2"));
}

// Follows files, names and descriptors through the whole trace and applies
// the rules to what happens between an operation's marks.
class Checker {
public:
    explicit Checker(const QString& folder)
        : folder(QDir::cleanPath(folder))
        , log(this->folder + QLatin1Char('/') + QLatin1String(LOG_FILE_NAME)) {}

    void feed(const Call& call);
    QList<OperationReport> reports;

private:
    bool in_operation() const { return !reports.isEmpty() && !reports.last().ended; }
    bool inside(const QString& path) const { return path.startsWith(folder + QLatin1Char('/')); }
    QString shown(const QString& path) const {
        return inside(path) ? QDir(folder).relativeFilePath(path) : path;
    }
    QString name_arg(const Call& call, qsizetype number) const;
    QString resolved(const QByteArray& directory_arg, const QByteArray& name_arg) const;
    int file_named(const QString& path);
    int file_of(const QByteArray& descriptor_arg);
    int new_file();

    void on_access(const Call& call);
    void on_open(const Call& call);
    void on_close(const Call& call);
    void on_write(const Call& call);
    void on_sync(const Call& call);
    void on_link(const Call& call);
    void on_symlink(const Call& call);
    void on_mkdir(const Call& call);
    void on_rename(const Call& call);
    void on_delete(const Call& call);

    void end_operation();
    void check_copy_name(const QString& created);
    void changed(const QString& path, const QString& change, int file = -1);
    void placing(int file, const QString& from, const QString& to);
    void check_copies(int placed);
    void violated(const QString& text) { reports.last().violations.append(text); }

    const QString folder;
    const QString log;
    QList<File> files;
    QHash<QString, int> names;
    QHash<int, int> descriptors;
    QList<Unsynced> unsynced;
    // The files the operation created, with their names, for rule 3.
    QList<std::pair<int, QString>> created;
    // The files it wrote without creating them, with their names, for rule 4.
    QList<std::pair<int, QString>> written_in_place;
};

QString Checker::resolved(const QByteArray& directory_arg, const QByteArray& name_arg) const {
    const QString name = string_arg(name_arg);
    if (name.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(name);
    // The trace names no folder for calls without a descriptor: the
    // program's working folder.
    const std::optional<Descriptor> directory = descriptor_arg(directory_arg);
    const QString base = directory ? directory->path : folder;
    return QDir::cleanPath(name.isEmpty() ? base : base + QLatin1Char('/') + name);
}

QString Checker::name_arg(const Call& call, qsizetype number) const {
    if (!with_directory(call.name))
        return resolved({}, call.arg(number));
    return resolved(call.arg(2 * number), call.arg(2 * number + 1));
}

int Checker::new_file() {
    files.append(File{});
    return int(files.size() - 1);
}

int Checker::file_named(const QString& path) {
    if (!names.contains(path))
        names.insert(path, new_file());
    return names.value(path);
}

// A descriptor opened before the trace began counts by its name.
int Checker::file_of(const QByteArray& descriptor_arg) {
    const std::optional<Descriptor> descriptor = power_cut::descriptor_arg(descriptor_arg);
    if (!descriptor)
        return -1;
    if (descriptors.contains(descriptor->number))
        return descriptors.value(descriptor->number);
    return descriptor->deleted ? -1 : file_named(descriptor->path);
}

void Checker::feed(const Call& call) {
    using Handler = void (Checker::*)(const Call&);
    static const QHash<QByteArray, Handler> handlers{
        {"access", &Checker::on_access},     {"faccessat", &Checker::on_access},
        {"faccessat2", &Checker::on_access}, {"open", &Checker::on_open},
        {"openat", &Checker::on_open},       {"creat", &Checker::on_open},
        {"close", &Checker::on_close},       {"write", &Checker::on_write},
        {"pwrite64", &Checker::on_write},    {"writev", &Checker::on_write},
        {"pwritev", &Checker::on_write},     {"pwritev2", &Checker::on_write},
        {"ftruncate", &Checker::on_write},   {"fallocate", &Checker::on_write},
        {"fsync", &Checker::on_sync},        {"fdatasync", &Checker::on_sync},
        {"link", &Checker::on_link},         {"linkat", &Checker::on_link},
        {"symlink", &Checker::on_symlink},   {"symlinkat", &Checker::on_symlink},
        {"mkdir", &Checker::on_mkdir},       {"mkdirat", &Checker::on_mkdir},
        {"rename", &Checker::on_rename},     {"renameat", &Checker::on_rename},
        {"renameat2", &Checker::on_rename},  {"unlink", &Checker::on_delete},
        {"unlinkat", &Checker::on_delete},   {"rmdir", &Checker::on_delete},
    };
    const Handler handler = handlers.value(call.name);
    // The marks are failing calls; no other failed call changed anything.
    if (handler == &Checker::on_access || (handler && call.succeeded()))
        (this->*handler)(call);
}

void Checker::on_access(const Call& call) {
    const QString path = name_arg(call, 0);
    if (!path.startsWith(QLatin1String(MARK_PREFIX)))
        return;
    const QString mark = path.mid(qsizetype(sizeof MARK_PREFIX) - 1);
    if (mark.startsWith(QLatin1String("begin/"))) {
        reports.append({mark.mid(6), {}, {}, false});
        unsynced.clear();
        created.clear();
        written_in_place.clear();
    } else if (in_operation() && mark == QLatin1String("end/") + reports.last().name) {
        end_operation();
    }
}

void Checker::end_operation() {
    for (const Unsynced& change : std::as_const(unsynced))
        violated(QStringLiteral("rule 2: %1 is not followed by an fsync of %2")
                     .arg(change.change, change.folder == folder
                                             ? QStringLiteral("the working folder")
                                             : shown(change.folder)));
    for (const auto& [file, name] : std::as_const(written_in_place))
        if (!files.at(file).synced && !files.at(file).deleted)
            violated(QStringLiteral("rule 4: %1 is written in place and not synced").arg(name));
    reports.last().ended = true;
}

void Checker::on_open(const Call& call) {
    const std::optional<Descriptor> opened = descriptor_arg(call.result);
    if (!opened)
        return;
    const QByteArray flags =
        call.name == "creat" ? "O_CREAT|O_TRUNC" : call.arg(with_directory(call.name) ? 2 : 1);
    const bool anonymous = flags.contains("O_TMPFILE");
    const int file = anonymous ? new_file() : file_named(opened->path);
    descriptors.insert(opened->number, file);
    if (flags.contains("O_TRUNC"))
        files[file].synced = false;
    if (anonymous || !flags.contains("O_CREAT"))
        return;
    files[file].deleted = false;
    check_copy_name(opened->path);
    changed(opened->path, QStringLiteral("create ") + shown(opened->path), file);
}

// Rule 5, by the name's form alone: "LOG.KIND-YYYYMMDD-HHMMSS", maybe "-N".
void Checker::check_copy_name(const QString& created) {
    static const QRegularExpression dated_copy(
        QStringLiteral("^%1\\.[^./-]+-\\d{8}-\\d{6}(-\\d+)?$")
            .arg(QRegularExpression::escape(QLatin1String(LOG_FILE_NAME))));
    if (in_operation() && QFileInfo(created).path() == folder &&
        dated_copy.match(QFileInfo(created).fileName()).hasMatch())
        violated(QStringLiteral("rule 5: %1 is created under its own name, not put in place "
                                "whole")
                     .arg(shown(created)));
}

void Checker::on_close(const Call& call) {
    if (const std::optional<Descriptor> closed = descriptor_arg(call.arg(0)))
        descriptors.remove(closed->number);
}

void Checker::on_write(const Call& call) {
    const int file = file_of(call.arg(0));
    if (file < 0)
        return;
    files[file].synced = false;
    const std::optional<Descriptor> descriptor = descriptor_arg(call.arg(0));
    const auto made_here = [&](const auto& made) { return made.first == file; };
    if (in_operation() && inside(descriptor->path) &&
        std::none_of(created.cbegin(), created.cend(), made_here) &&
        std::none_of(written_in_place.cbegin(), written_in_place.cend(), made_here))
        written_in_place.append({file, shown(descriptor->path)});
}

void Checker::on_sync(const Call& call) {
    const int file = file_of(call.arg(0));
    if (file >= 0)
        files[file].synced = true;
    const std::optional<Descriptor> descriptor = descriptor_arg(call.arg(0));
    if (descriptor && call.name == "fsync")
        unsynced.removeIf(
            [&](const Unsynced& change) { return change.folder == descriptor->path; });
}

void Checker::on_link(const Call& call) {
    static const QRegularExpression by_descriptor(
        QStringLiteral("^/proc/(?:self|\\d+)/fd/(\\d+)$"));
    const QString from = name_arg(call, 0);
    const QString to = name_arg(call, 1);
    const QRegularExpressionMatch match = by_descriptor.match(from);
    int file = -1;
    if (match.hasMatch())
        file = descriptors.value(match.captured(1).toInt(), -1);
    else if (call.arg(4).contains("AT_EMPTY_PATH"))
        file = file_of(call.arg(0));
    if (file < 0)
        file = file_named(from);
    placing(file, from, to);
    names.insert(to, file);
    files[file].deleted = false;
    changed(to, QStringLiteral("link %1 -> %2").arg(shown(from), shown(to)), file);
}

void Checker::on_symlink(const Call& call) {
    const QString to =
        call.name == "symlink" ? resolved({}, call.arg(1)) : resolved(call.arg(1), call.arg(2));
    changed(to, QStringLiteral("symlink ") + shown(to), file_named(to));
}

void Checker::on_mkdir(const Call& call) {
    const QString path = name_arg(call, 0);
    changed(path, QStringLiteral("mkdir ") + shown(path));
}

void Checker::on_rename(const Call& call) {
    const QString from = name_arg(call, 0);
    const QString to = name_arg(call, 1);
    const int file = file_named(from);
    placing(file, from, to);
    names.remove(from);
    names.insert(to, file);
    const QString change = QStringLiteral("rename %1 -> %2").arg(shown(from), shown(to));
    changed(to, change);
    if (QFileInfo(from).path() != QFileInfo(to).path())
        changed(from, change);
}

void Checker::on_delete(const Call& call) {
    const QString path = name_arg(call, 0);
    if (names.contains(path))
        files[names.take(path)].deleted = true;
    // What happened in a folder that is gone no power cut can bring back.
    if (call.name == "rmdir" || call.arg(with_directory(call.name) ? 2 : 1).contains("AT_REMOVEDIR"))
        unsynced.removeIf([&](const Unsynced& change) { return change.folder == path; });
    changed(path, QStringLiteral("unlink ") + shown(path));
}

// Only inside the folder, only during an operation; the operation lists the
// change once, and a rename between folders leaves both to be synced.
void Checker::changed(const QString& path, const QString& change, int file) {
    if (!in_operation() || !inside(path))
        return;
    if (reports.last().changes.isEmpty() || reports.last().changes.last() != change)
        reports.last().changes.append(change);
    unsynced.append({QFileInfo(path).path(), change, file});
    if (file >= 0)
        created.append({file, shown(path)});
}

// Rule 1 for whatever a rename or link puts in place, and rule 3 when that
// is the log.
void Checker::placing(int file, const QString& from, const QString& to) {
    if (!in_operation() || !inside(to))
        return;
    if (!files.at(file).synced)
        violated(QStringLiteral("rule 1: %1 is put in place as %2 before its data is synced")
                     .arg(shown(from), shown(to)));
    if (to == log)
        check_copies(file);
}

void Checker::check_copies(int placed) {
    for (const auto& [file, name] : std::as_const(created)) {
        if (file == placed || files.at(file).deleted)
            continue;
        if (!files.at(file).synced)
            violated(QStringLiteral("rule 3: the log is replaced before the data of %1 is synced")
                         .arg(name));
        for (const Unsynced& change : std::as_const(unsynced))
            if (change.file == file)
                violated(QStringLiteral("rule 3: the log is replaced before the folder of %1 "
                                        "is synced")
                             .arg(name));
    }
}

} // namespace

QList<OperationReport> check_trace(const QByteArray& trace, const QString& folder) {
    TraceLines lines;
    Checker checker(folder);
    for (const QByteArray& line : trace.split('\n'))
        if (const std::optional<QByteArray> text = lines.take(line))
            if (const std::optional<Call> call = parse_call(*text))
                checker.feed(*call);
    return checker.reports;
}

} // namespace power_cut
