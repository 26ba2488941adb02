// SPDX-License-Identifier: GPL-3.0-or-later
// Loading, saving, and Start and Stop on logs of realistic size. Every save is
// set against a raw write + fsync of the same bytes measured in the same run,
// in random order, and the ratios of the medians are printed at the end.
#include "log_generator.h"
#include "logfile/log_file.h"
#include "tasklog/line_format.h"
#include "tasklog/task_table_model.h"
#include "window/message_box.h"
#include "window/task_logger.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::array<qsizetype, 4> SIZES{1'000, 10'000, 100'000, 1'000'000};
constexpr qsizetype TASK_SIZE = 100'000;
constexpr int REPETITIONS = 7;
// Largest acceptable ratio to the raw write + fsync of the same bytes.
const QMap<qsizetype, double> SAVE_TARGETS{{100'000, 1.5}, {1'000'000, 2.0}};
constexpr double TASK_TARGET = 2.0;

// Generated logs, each made once and kept as a file in a temporary folder.
class Logs {
public:
    const QByteArray& bytes(qsizetype entries) {
        QByteArray& log = logs[entries];
        if (log.isEmpty())
            log = generate_log(entries);
        return log;
    }
    // The same log with every line ended by a lone CR, as old Mac editors save it.
    const QByteArray& lone_cr_bytes(qsizetype entries) {
        QByteArray& log = lone_cr_logs[entries];
        if (log.isEmpty())
            log = QByteArray(bytes(entries)).replace(LINE_BREAK, "\r");
        return log;
    }
    QString file(qsizetype entries) {
        const QString path = folder.filePath(QStringLiteral("log_%1.tmp").arg(entries));
        if (!QFile::exists(path) && write_log_file(path, bytes(entries)))
            qFatal("Messprotokoll nicht schreibbar: %s", qPrintable(path));
        return path;
    }
    QString scratch(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir folder;
    std::map<qsizetype, QByteArray> logs;
    std::map<qsizetype, QByteArray> lone_cr_logs;
};

Logs& logs() {
    static Logs instance;
    return instance;
}

std::unique_ptr<TaskTableModel> filled_model(qsizetype entries) {
    auto model = std::make_unique<TaskTableModel>();
    PageBuffer bytes(logs().bytes(entries));
    ParsedLog parsed = parse_log(bytes.view());
    model->replace_lines(std::move(bytes), std::move(parsed));
    return model;
}

// The floor for a save: the same bytes written in place and flushed, with no
// temporary file and no rename.
bool raw_write(const char* path, const QByteArray& bytes) {
    const int file = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(file, bytes.constData() + written, bytes.size() - written);
        if (step <= 0)
            break;
        written += step;
    }
    const bool synced = ::fsync(file) == 0;
    return ::close(file) == 0 && synced && written == bytes.size();
}

void read_file(benchmark::State& state) {
    const QString path = logs().file(state.range(0));
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("Log nicht lesbar");
            break;
        }
        benchmark::DoNotOptimize(file.readAll());
    }
}

void check_and_index(benchmark::State& state) {
    const QByteArray& bytes = logs().bytes(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(parse_log(bytes));
}

// Beside check_and_index: a lone CR must not cost more than an LF.
void check_and_index_lone_cr(benchmark::State& state) {
    const QByteArray& bytes = logs().lone_cr_bytes(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(parse_log(bytes));
}

// Read, check, index and fill the table, as at start-up.
void load(benchmark::State& state) {
    const QString path = logs().file(state.range(0));
    for (auto _ : state) {
        TaskTableModel model;
        LogReading reading = read_log(path);
        model.replace_lines(std::move(reading.bytes), std::move(reading.index));
        benchmark::DoNotOptimize(model.rowCount());
    }
}

// What this machine charges for memory a process touches for the first time;
// loading a log cannot avoid it for the bytes it keeps.
void fresh_memory(benchmark::State& state) {
    const qsizetype size = logs().bytes(state.range(0)).size();
    const long page = sysconf(_SC_PAGESIZE);
    for (auto _ : state) {
        void* memory =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            state.SkipWithError("mmap fehlgeschlagen");
            break;
        }
        for (qsizetype offset = 0; offset < size; offset += page)
            static_cast<char*>(memory)[offset] = 1;
        munmap(memory, size);
    }
}

// The same, in the memory the log's bytes are kept in: a few faults for each
// 2 MiB where the kernel gives huge pages.
void fresh_page_buffer(benchmark::State& state) {
    const qsizetype size = logs().bytes(state.range(0)).size();
    const long page = sysconf(_SC_PAGESIZE);
    for (auto _ : state) {
        PageBuffer buffer;
        buffer.resize(size);
        for (qsizetype offset = 0; offset < size; offset += page)
            buffer.data()[offset] = 1;
        benchmark::DoNotOptimize(buffer.data());
    }
}

void save(benchmark::State& state) {
    const auto model = filled_model(state.range(0));
    const QString path = logs().scratch("saved.tmp");
    for (auto _ : state) {
        if (write_log_file(path, model->log_bytes())) {
            state.SkipWithError("Speichern fehlgeschlagen");
            break;
        }
    }
}

void raw_write_fsync(benchmark::State& state) {
    const QByteArray bytes = filled_model(state.range(0))->log_bytes().toByteArray();
    const QByteArray path = QFile::encodeName(logs().scratch("raw.tmp"));
    for (auto _ : state) {
        if (!raw_write(path.constData(), bytes)) {
            state.SkipWithError("write + fsync fehlgeschlagen");
            break;
        }
    }
}

// A window with a loaded log in its own working folder, as the user has it.
// The generated log ends with a running entry.
class OpenWindow {
public:
    explicit OpenWindow(qsizetype entries) {
        const QString log = logs().file(entries);
        previous_folder = QDir::currentPath();
        if (!QDir::setCurrent(folder.path()) || !QFile::copy(log, QStringLiteral("tasks_log.tmp")))
            qFatal("Arbeitsordner für das Fenster nicht vorbereitet: %s",
                   qPrintable(folder.path()));
        logger = std::make_unique<TaskLogger>(&root);
        root.show();
        // Of a long log the window shows the newest rows first and takes the
        // whole log after its first paint; an operation before that measures
        // the reading too.
        const auto* table = root.findChild<QTableView*>(QStringLiteral("tree"));
        if (!QTest::qWaitFor([&] { return table->model()->rowCount() == entries; }, 60'000))
            qFatal("Das Fenster hat nicht alle %lld Einträge geladen", qlonglong(entries));
        input = root.findChild<QLineEdit*>(QStringLiteral("input_text"));
    }
    ~OpenWindow() {
        logger.reset();
        QDir::setCurrent(previous_folder);
    }

    void start() {
        input->setText(QStringLiteral("Fehleranalyse Größenberechnung"));
        logger->start_task();
        QCoreApplication::processEvents();
    }
    void stop() {
        logger->stop_task();
        QCoreApplication::processEvents();
    }
    // Any dialog means an operation failed and the figure is worthless.
    bool quiet() const { return boxes.shown.isEmpty(); }

private:
    MessageBoxPreset boxes;
    QTemporaryDir folder;
    QString previous_folder;
    QWidget root;
    std::unique_ptr<TaskLogger> logger;
    QLineEdit* input = nullptr;
};

void start_task(benchmark::State& state) {
    OpenWindow window(state.range(0));
    window.stop();
    for (auto _ : state) {
        window.start();
        state.PauseTiming();
        window.stop();
        state.ResumeTiming();
    }
    if (!window.quiet())
        state.SkipWithError("Das Fenster hat einen Dialog gezeigt");
}

void stop_task(benchmark::State& state) {
    OpenWindow window(state.range(0));
    window.stop();
    for (auto _ : state) {
        state.PauseTiming();
        window.start();
        state.ResumeTiming();
        window.stop();
    }
    if (!window.quiet())
        state.SkipWithError("Das Fenster hat einen Dialog gezeigt");
}

// Wall-clock time: a save spends most of it waiting for the disk.
void measure(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseRealTime()->Unit(benchmark::kMillisecond);
}

void register_benchmarks() {
    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> per_size[] = {
        {"read", read_file},
        {"check_and_index", check_and_index},
        {"check_and_index_lone_cr", check_and_index_lone_cr},
        {"load", load},
        {"fresh_memory", fresh_memory},
        {"fresh_page_buffer", fresh_page_buffer},
        {"save", save},
        {"raw_write_fsync", raw_write_fsync},
    };
    for (const auto& [name, function] : per_size)
        for (const qsizetype entries : SIZES)
            measure(benchmark::RegisterBenchmark(name, function)->Arg(entries));
    measure(benchmark::RegisterBenchmark("start_task", start_task)->Arg(TASK_SIZE));
    measure(benchmark::RegisterBenchmark("stop_task", stop_task)->Arg(TASK_SIZE));
}

// Prints the usual table, then each operation against the raw write of the
// same bytes.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime();
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nVerhältnis zum rohen write + fsync derselben Bytes (Mediane):\n");
        for (const qsizetype entries : SIZES)
            print_ratio("Speichern", entries, "save", SAVE_TARGETS.value(entries));
        print_ratio("Start", TASK_SIZE, "start_task", TASK_TARGET);
        print_ratio("Stop", TASK_SIZE, "stop_task", TASK_TARGET);
    }

private:
    // A target of 0 means none.
    void print_ratio(const char* label, qsizetype entries, const char* operation, double target) {
        const std::string size = std::to_string(entries);
        const auto measured = medians.find(std::string(operation) + "/" + size);
        const auto raw = medians.find("raw_write_fsync/" + size);
        if (measured == medians.end() || raw == medians.end())
            return;
        const double ratio = measured->second / raw->second;
        std::printf("  %-10s %8lld Einträge: %5.2f×", label, static_cast<long long>(entries),
                    ratio);
        if (target > 0)
            std::printf("  (Ziel ≤ %.1f×) %s", target, ratio <= target ? "erfüllt" : "VERFEHLT");
        std::printf("\n");
    }

    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // Side by side in random order, so both sides of a ratio share the noise.
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(REPETITIONS);
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1, {repetitions.data(), interleaving, aggregates});
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;

    register_benchmarks();
    RatioReporter reporter(isatty(STDOUT_FILENO) ? RatioReporter::OO_ColorTabular
                                                 : RatioReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
