// SPDX-License-Identifier: GPL-3.0-or-later
// The memory that holds the log's bytes and row index: growth in large steps,
// huge pages where the kernel gives them and they will be nearly full,
// ordinary pages elsewhere and where it refuses.
// Each case is checked on the model's bytes.
#include "fault_injection.h"
#include "tasklog/task_table_model.h"

#include <QSet>
#include <QSignalSpy>
#include <fstream>
#include <new>
#include <sstream>

using namespace Qt::StringLiterals;

namespace {

TaskEntry stopped_entry_number(int number) {
    return TaskEntry{u"2026-12-14"_s,
                     u"09:15:02"_s,
                     u"10:02:44"_s,
                     u"0:47:42"_s,
                     u"Angebot Nr. %1 für Müller"_s.arg(number),
                     u"No Image"_s,
                     u"Stopped"_s};
}

TaskEntry entry_with_text_length(int length) {
    TaskEntry entry = stopped_entry_number(0);
    entry.Text = QString(length, u'x');
    return entry;
}

// About 5 MiB of log lines, more than two huge pages.
QByteArray large_log(int entries) {
    QByteArray bytes;
    for (int number = 0; number < entries; ++number)
        bytes += format_line(stopped_entry_number(number)) + LINE_BREAK;
    return bytes;
}

constexpr int LARGE_ENTRIES = 70000;

// How many of the `size` bytes from `start` lie in mappings advised for huge
// pages, which /proc/self/smaps marks "hg" among their VmFlags.
qsizetype huge_advised_bytes(const char* start, qsizetype size) {
    const auto from = quintptr(start);
    const auto to = from + quintptr(size);
    std::ifstream smaps("/proc/self/smaps");
    qsizetype advised = 0;
    quintptr begin = 0, end = 0;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "VmFlags:") {
            const bool huge = (' ' + line + ' ').find(" hg ") != std::string::npos;
            if (huge && begin < to && end > from)
                advised += qsizetype(std::min(end, to) - std::max(begin, from));
        } else if (const std::size_t dash = first.find('-');
                   dash != std::string::npos && first.find(':') == std::string::npos) {
            begin = std::stoull(first.substr(0, dash), nullptr, 16);
            end = std::stoull(first.substr(dash + 1), nullptr, 16);
        }
    }
    return advised;
}

enum class Growth { Resize, Reserve, Append };

} // namespace

class TestPageBuffer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void growth_takes_large_steps();
    void huge_pages_only_where_nearly_full_data();
    void huge_pages_only_where_nearly_full();
    void loaded_log_keeps_its_bytes_data();
    void loaded_log_keeps_its_bytes();
    void refused_growth_changes_nothing_data();
    void refused_growth_changes_nothing();
};

void TestPageBuffer::initTestCase() {
    start_fault_injection();
}

void TestPageBuffer::growth_takes_large_steps() {
    PageBuffer buffer;
    QByteArray expected;
    QSet<qsizetype> capacities;
    for (int number = 0; number < LARGE_ENTRIES; ++number) {
        const QByteArray line = format_line(stopped_entry_number(number)) + LINE_BREAK;
        buffer.append(line);
        expected += line;
        capacities.insert(buffer.capacity());
    }
    QCOMPARE(buffer.view().toByteArray(), expected);
    // Each step adds half of what is there: a few dozen mappings for 5 MiB
    // of lines appended one at a time, not one per line.
    QVERIFY2(capacities.size() < 20, qPrintable(QString::number(capacities.size())));
    QCOMPARE(buffer.capacity() % PageBuffer::HUGE_PAGE, 0);
    QCOMPARE(quintptr(buffer.data()) % quintptr(PageBuffer::HUGE_PAGE), quintptr(0));
}

void TestPageBuffer::huge_pages_only_where_nearly_full_data() {
    constexpr qsizetype HUGE_PAGE = PageBuffer::HUGE_PAGE;
    QTest::addColumn<Growth>("growth");
    QTest::addColumn<qsizetype>("bytes");
    QTest::addColumn<qsizetype>("advised");
    // 100k entries: 8.06 MiB of log, whose last huge page would hold 61 KiB.
    QTest::newRow("log just past a huge page")
        << Growth::Resize << 4 * HUGE_PAGE + (61 << 10) << 4 * HUGE_PAGE;
    QTest::newRow("log half into its last page")
        << Growth::Resize << 4 * HUGE_PAGE + HUGE_PAGE / 2 << 5 * HUGE_PAGE;
    QTest::newRow("log of 10k entries") << Growth::Resize << qsizetype(825 << 10) << qsizetype(0);
    QTest::newRow("lines appended at once")
        << Growth::Append << HUGE_PAGE + HUGE_PAGE / 3 << HUGE_PAGE;
    // A row index reserved for the shortest lines, which it seldom fills.
    QTest::newRow("room for an index") << Growth::Reserve << HUGE_PAGE * 2 / 3 << qsizetype(0);
    QTest::newRow("room past whole pages")
        << Growth::Reserve << 6 * HUGE_PAGE + HUGE_PAGE * 7 / 10 << 6 * HUGE_PAGE;
}

// A huge page is backed whole once touched, so one asked for beyond what is
// written costs up to 2 MiB for nothing.
void TestPageBuffer::huge_pages_only_where_nearly_full() {
    QFETCH(Growth, growth);
    QFETCH(qsizetype, bytes);
    QFETCH(qsizetype, advised);
    PageBuffer buffer;
    switch (growth) {
    case Growth::Resize:
        buffer.resize(bytes);
        break;
    case Growth::Reserve:
        buffer.reserve(bytes);
        break;
    case Growth::Append:
        buffer.append(QByteArray(bytes, 'x'));
        break;
    }
    if (advised > 0 && !buffer.advised_huge_pages())
        QSKIP("This kernel gives no huge pages.");
    QCOMPARE(huge_advised_bytes(buffer.data(), buffer.capacity()), advised);
    QVERIFY(buffer.capacity() >= bytes);
}

void TestPageBuffer::loaded_log_keeps_its_bytes_data() {
    QTest::addColumn<bool>("madvise_fails");
    QTest::newRow("huge pages advised") << false;
    QTest::newRow("kernel refuses huge pages") << true;
}

void TestPageBuffer::loaded_log_keeps_its_bytes() {
    QFETCH(bool, madvise_fails);
    const QByteArray file = large_log(LARGE_ENTRIES);
    TaskTableModel model;
    {
        std::optional<InjectedFault> fault;
        if (madvise_fails)
            fault.emplace("posix/mm/madvise", EINVAL);
        PageBuffer bytes(file);
        if (madvise_fails)
            QVERIFY(!bytes.advised_huge_pages());
        ParsedLog parsed = parse_log(bytes.view());
        model.replace_lines(std::move(bytes), std::move(parsed));
        // Growth past the loaded size maps anew, under the same refusal.
        for (int number = 0; number < LARGE_ENTRIES / 10; ++number)
            model.append_entry(stopped_entry_number(LARGE_ENTRIES + number));
    }
    model.remove_entry(0);

    QByteArray expected = file.sliced(file.indexOf('\n') + 1);
    for (int number = 0; number < LARGE_ENTRIES / 10; ++number)
        expected += format_line(stopped_entry_number(LARGE_ENTRIES + number)) + LINE_BREAK;
    QCOMPARE(model.rowCount(), LARGE_ENTRIES + LARGE_ENTRIES / 10 - 1);
    QCOMPARE(model.log_bytes().toByteArray(), expected);
    QCOMPARE(model.entry(0), stopped_entry_number(1));
}

void TestPageBuffer::refused_growth_changes_nothing_data() {
    QTest::addColumn<bool>("replacing");
    QTest::newRow("Start appends a row") << false;
    QTest::newRow("Stop replaces a row") << true;
}

// Growth fails only when a new mapping is needed; until then each change
// goes through, so the loop runs until the buffer is full.
void TestPageBuffer::refused_growth_changes_nothing() {
    QFETCH(bool, replacing);
    TaskTableModel model;
    for (int number = 0; number < 3; ++number)
        model.append_entry(stopped_entry_number(number));
    QSignalSpy inserting(&model, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Entries, not bytes: bringing the bytes into log form may itself need
    // a new mapping.
    QList<TaskEntry> before;
    bool refused = false;
    {
        InjectedFault fault("posix/mm/mmap", ENOMEM);
        for (int number = 3; number < 10000 && !refused; ++number) {
            before.clear();
            for (int row = 0; row < model.rowCount(); ++row)
                before.append(model.entry(row));
            inserting.clear();
            changed.clear();
            try {
                // The last line's bytes are given up before its longer
                // successor is stored.
                if (replacing)
                    model.replace_entry(model.rowCount() - 1, entry_with_text_length(number));
                else
                    model.append_entry(stopped_entry_number(number));
            } catch (const std::bad_alloc&) {
                refused = true;
            }
        }
    }
    QVERIFY(refused);
    QCOMPARE(inserting.count(), 0);
    QCOMPARE(changed.count(), 0);
    // Once memory is there again, the next change goes through whole.
    model.append_entry(stopped_entry_number(5000));
    before.append(stopped_entry_number(5000));
    QByteArray expected;
    for (const TaskEntry& entry : before)
        expected += format_line(entry) + LINE_BREAK;
    QCOMPARE(model.log_bytes().toByteArray(), expected);
}

QTEST_GUILESS_MAIN(TestPageBuffer)
#include "test_page_buffer.moc"
