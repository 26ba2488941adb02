// SPDX-License-Identifier: GPL-3.0-or-later
#include "tasklog/line_format.h"
#include "tasklog/task_table_model.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <functional>

// The model keeps its rows in one buffer that saves share; these tests hold it
// against a plain list of entries through every kind of change, and Qt's model
// tester against what views expect of it.
class TestTaskTableModel : public QObject {
    Q_OBJECT

private slots:
    void log_bytes_follow_every_change_data();
    void log_bytes_follow_every_change();
    void saved_bytes_survive_later_changes();
    void long_fields_are_shown_cut_data();
    void long_fields_are_shown_cut();
};

namespace {

// Only the text and status vary; a running entry keeps its end and total here too, which is enough
// for tests that compare bytes and not times.
TaskEntry entry_with(const QString& text, const char* status = STATUS_STOPPED) {
    return {"2026-12-14", "09:15:02", "10:02:44", "0:47:42", text, NO_IMAGE, status};
}

// What the log must hold for these entries: each line ends in LINE_BREAK, the last one included,
// and an empty list gives empty bytes.
QByteArray as_log(const QList<TaskEntry>& entries) {
    QByteArray log;
    for (const TaskEntry& entry : entries)
        log += format_line(entry) + LINE_BREAK;
    return log;
}

// The same change on the model and on the list that stands for it.
struct Change {
    // Shown when a check fails; the test also goes by "start" to find the change that works on an
    // empty table.
    const char* name;
    std::function<void(TaskTableModel&, QList<TaskEntry>&)> apply;
};

// The changes build on one another, so their order matters. Three loaded rows go to 4, 5, 4, 3 and
// end at 2. With no file the first start makes 1 row, the second 2, the two deletions empty the
// table, and the last two changes are skipped.
QList<Change> changes() {
    const auto replace = [](int row, const TaskEntry& entry) {
        // Captured by value, as the returned function runs after the maker's arguments are gone.
        return [row, entry](TaskTableModel& model, QList<TaskEntry>& expected) {
            const int at = row < 0 ? model.rowCount() + row : row;
            model.replace_entry(at, entry);
            expected[at] = entry;
        };
    };
    const auto remove = [](int row) {
        return [row](TaskTableModel& model, QList<TaskEntry>& expected) {
            // A negative row counts from the end, -1 being the last of however many there are now;
            // it has to be worked out before the removal changes the count.
            const int at = row < 0 ? model.rowCount() + row : row;
            model.remove_entry(at);
            expected.remove(at);
        };
    };
    const auto append = [](const TaskEntry& entry) {
        return [entry](TaskTableModel& model, QList<TaskEntry>& expected) {
            model.append_entry(entry);
            expected.append(entry);
        };
    };
    return {
        {"start", append(entry_with("Größe prüfen", STATUS_RUNNING))},
        {"stop the last row", replace(-1, entry_with("Größe prüfen"))},
        {"replace the first row", replace(0, entry_with("Änderung ganz oben"))},
        {"start after a change inside", append(entry_with("Neu", STATUS_RUNNING))},
        {"stop the last row again", replace(-1, entry_with("Neu"))},
        {"delete a middle row", remove(1)},
        {"delete the last row", remove(-1)},
        {"replace the first row until the buffer is compacted",
         [](TaskTableModel& model, QList<TaskEntry>& expected) {
             // 400 times ü is 800 bytes, so 400 rounds pass over 320,000 bytes through the model
             // while the row count stays the same. The list needs the entry only once, since each
             // round leaves the same result.
             const TaskEntry long_entry = entry_with(QString(400, u'ü'));
             for (int round = 0; round < 400; ++round)
                 model.replace_entry(0, long_entry);
             expected[0] = long_entry;
         }},
        {"delete the first row", remove(0)},
    };
}

} // namespace

void TestTaskTableModel::log_bytes_follow_every_change_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("save_after_each_change");

    const QByteArray a = format_line(entry_with("Angebot"));
    const QByteArray b = format_line(entry_with("Rückruf"));
    const QByteArray c = format_line(entry_with("Übersetzung"));
    // Each non-empty file holds the same three readable entries; blank lines, CR LF, outer blanks
    // and a line that is no entry must leave no trace once the changed log is written.
    const QList<std::pair<const char*, QByteArray>> files{
        {"as written", a + "\n" + b + "\n" + c + "\n"},
        {"CR LF", a + "\r\n" + b + "\r\n" + c + "\r\n"},
        {"no final line break", a + "\n" + b + "\n" + c},
        {"spaces around lines", "  " + a + " \n" + b + "\t\n " + c + "\n"},
        {"skipped lines", "\n" + a + "\nkaputt\n" + b + "\n\n" + c + "\n"},
        {"blank line at the end", a + "\n" + b + "\n" + c + "\n\n"},
        {"no file", {}},
    };
    for (const auto& [name, file] : files) {
        QTest::addRow("%s, saved after each change", name) << file << true;
        // Saves share the buffer, so changes that follow a save and changes made in a row are both
        // tried.
        QTest::addRow("%s, saved at the end", name) << file << false;
    }
}

void TestTaskTableModel::log_bytes_follow_every_change() {
    QFETCH(QByteArray, file);
    QFETCH(bool, save_after_each_change);

    TaskTableModel model;
    // Views rely on the model's signals matching its changes.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const ParsedLog log = parse_log(file);
    model.replace_lines(PageBuffer(file), log);
    QList<TaskEntry> expected;
    for (int row = 0; row < model.rowCount(); ++row)
        expected.append(model.entry(row));
    // An unreadable line must not become a row, and a missing final break must not cost one.
    if (!file.isEmpty())
        QCOMPARE(expected.size(), 3);

    for (const Change& change : changes()) {
        // The view compares characters; two const char pointers would compare addresses.
        if (expected.isEmpty() && change.name != QByteArrayView("start"))
            continue;
        change.apply(model, expected);
        if (save_after_each_change)
            QVERIFY2(model.log_bytes() == QByteArrayView(as_log(expected)), change.name);
        QCOMPARE(model.rowCount(), expected.size());
        for (int row = 0; row < expected.size(); ++row)
            QVERIFY2(model.entry(row) == expected.at(row), change.name);
    }
    QCOMPARE(model.log_bytes().toByteArray(), as_log(expected));
}

void TestTaskTableModel::saved_bytes_survive_later_changes() {
    const QList<TaskEntry> entries{entry_with("Angebot"), entry_with("Rückruf", STATUS_RUNNING)};
    const QByteArray file = as_log(entries);
    TaskTableModel model;
    model.replace_lines(PageBuffer(file), parse_log(file));

    // Taken before the last row is replaced, one is added and the first is removed: these bytes
    // must stay the old file while the model moves on to the stopped Rückruf and Neu.
    const QByteArray saved = model.log_bytes().toByteArray();
    model.replace_entry(1, entry_with("Rückruf"));
    model.append_entry(entry_with("Neu"));
    model.remove_entry(0);

    QCOMPARE(saved, file);
    QCOMPARE(model.log_bytes().toByteArray(), as_log({entry_with("Rückruf"), entry_with("Neu")}));
}

void TestTaskTableModel::long_fields_are_shown_cut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const qsizetype cap = TaskTableModel::DISPLAY_CHARACTERS;
    const QString cut = QStringLiteral("…");
    const QString emoji = QStringLiteral("😀");
    QTest::newRow("short") << QStringLiteral("Größe prüfen") << QStringLiteral("Größe prüfen");
    QTest::newRow("at the cap") << QString(cap, u'x') << QString(cap, u'x');
    QTest::newRow("umlauts at the cap, twice as many bytes")
        << QString(cap, u'ü') << QString(cap, u'ü');
    QTest::newRow("one over the cap") << QString(cap + 1, u'x') << QString(cap, u'x') + cut;
    QTest::newRow("umlauts over the cap") << QString(cap + 1, u'ü') << QString(cap, u'ü') + cut;
    // An emoji is four bytes in UTF-8 and two units in a QString but fills one place: cap - 1
    // letters and one emoji reach the cap, so the second gives way to the ellipsis and neither is
    // split.
    QTest::newRow("four-byte character at the cut")
        << QString(cap - 1, u'x') + emoji + emoji << QString(cap - 1, u'x') + emoji + cut;
    QTest::newRow("50 MB") << QString(25'000'000, u'ü') << QString(cap, u'ü') + cut;
}

// Only the table's text is cut: the entry, and with it the file, stay whole.
void TestTaskTableModel::long_fields_are_shown_cut() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const QByteArray file = format_line(entry_with(text)) + LINE_BREAK;
    TaskTableModel model;
    model.replace_lines(PageBuffer(file), parse_log(file));

    // Columns follow the field order of a line: 4 is the text, 6 the status, which must still be
    // found behind a very long text.
    QCOMPARE(model.data(model.index(0, 4)).toString(), shown);
    QCOMPARE(model.data(model.index(0, 6)).toString(), QString::fromLatin1(STATUS_STOPPED));
    QVERIFY(model.entry(0) == entry_with(text));
    QCOMPARE(model.log_bytes().toByteArray(), file);
}

QTEST_GUILESS_MAIN(TestTaskTableModel)
#include "test_task_table_model.moc"
