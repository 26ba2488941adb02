// SPDX-License-Identifier: GPL-3.0-or-later
#include "in_child.h"
#include "logfile/billing_record.h"
#include "test_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray LINE = "2026-12-14|09:15:02|10:02:44|0:47:42|Kunde A: Angebot|No Image|Stopped";
const QDateTime NOW(QDate(2027, 1, 5), QTime(10, 0, 0));

Bill bill(const QString& number, const QList<QByteArray>& lines) {
    Bill made{number, QDate(2027, 1, 5), QDate(2026, 12, 1), QDate(), {u"kunde*"_s}, {}, {}};
    for (const QByteArray& line : lines)
        made.entries.append(billed_entry_of(line));
    return made;
}

// One bill whose fields hold what a separator, an escape or a line break would
// take apart.
BillingRecord awkward_record() {
    Bill first = bill(u"RE 2026/014 %20 Ü"_s, {LINE, LINE});
    first.only << u"a b|c %"_s;
    first.without << u"mittagspause"_s;
    first.entries.append({"2026-12-15", "08:00:00", u"Text mit  zwei Leerzeichen, 100 % und ß"_s,
                          QByteArray(64, 'a')});
    return {{first, bill(u"RE-2"_s, {})}};
}

} // namespace

class TestBillingRecord : public QObject {
    Q_OBJECT

private slots:
    void init();
    void record_reads_back_as_written();
    void damaged_record_is_refused_data();
    void damaged_record_is_refused();
    void record_beside_the_log_is_never_a_link();
    void damaged_record_is_kept_before_it_is_replaced();
    void root_leaves_the_record_to_the_folders_owner();
    void killed_write_leaves_a_whole_record_data();
    void killed_write_leaves_a_whole_record();

private:
    std::unique_ptr<QTemporaryDir> folder;
    std::filesystem::path log() const { return folder->filePath(u"tasks_log.tmp"_s).toStdString(); }
    QString record() const { return folder->filePath(u"tasks_log.tmp.abrechnungen"_s); }
};

void TestBillingRecord::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestBillingRecord::record_reads_back_as_written() {
    const BillingRecord written = awkward_record();
    const QByteArray bytes = record_bytes(written);
    QCOMPARE(bytes.count('\n'), 11);
    const ParsedRecord parsed = parse_record(bytes);
    QVERIFY(parsed.record);
    QCOMPARE(*parsed.record, written);
    QCOMPARE(parsed.record->bills[0].entries[0].checksum,
             parsed.record->bills[0].entries[1].checksum);
}

void TestBillingRecord::damaged_record_is_refused_data() {
    const QByteArray whole = record_bytes(awkward_record());
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("line");
    const QByteArray cut = whole.first(whole.size() / 2);
    QTest::newRow("cut short") << cut << cut.count('\n') + 1;
    QTest::newRow("without its last line break") << whole.chopped(1) << qsizetype(11);
    QTest::newRow("without its checksum")
        << whole.first(whole.lastIndexOf("pruefsumme")) << qsizetype(10);
    QTest::newRow("a billed entry changed by hand")
        << QByteArray(whole).replace("2026-12-15", "2026-12-16") << qsizetype(11);
    QTest::newRow("another form") << QByteArray(whole).replace("abrechnungen 1", "abrechnungen 2")
                                  << qsizetype(1);
    QTest::newRow("empty") << QByteArray() << qsizetype(1);
    // The checksum fits, but a line does not read: a later form, or a bug.
    QByteArray unknown = "pensumo-abrechnungen 1\nrechnung RE-1 2027-01-05 - -\nposten x\n";
    unknown += "pruefsumme " +
               QCryptographicHash::hash(unknown, QCryptographicHash::Sha256).toHex() + '\n';
    QTest::newRow("a line of no known kind") << unknown << qsizetype(3);
    QByteArray orphan = "pensumo-abrechnungen 1\nnur x\n";
    orphan +=
        "pruefsumme " + QCryptographicHash::hash(orphan, QCryptographicHash::Sha256).toHex() + '\n';
    QTest::newRow("a pattern before any bill") << orphan << qsizetype(2);
}

void TestBillingRecord::damaged_record_is_refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, line);
    const ParsedRecord parsed = parse_record(bytes);
    QVERIFY(!parsed.record);
    QCOMPARE(parsed.damaged_line, line);
}

void TestBillingRecord::record_beside_the_log_is_never_a_link() {
    write_file(folder->filePath(u"elsewhere"_s), record_bytes(awkward_record()));
    QVERIFY(QFile::link(folder->filePath(u"elsewhere"_s), record()));
    const RecordReading read = read_billing_record(log());
    QVERIFY(read.error);
    QCOMPARE(read.error->kind, Fault::Kind::OwnFileLinked);
    QCOMPARE(read.record, BillingRecord{});
    const RecordWritten written = write_billing_record(log(), read, awkward_record(), NOW);
    QVERIFY(written.error);
    QCOMPARE(file_bytes(folder->filePath(u"elsewhere"_s)), record_bytes(awkward_record()));
    QVERIFY(QFileInfo(record()).isSymLink());
}

void TestBillingRecord::damaged_record_is_kept_before_it_is_replaced() {
    write_file(QString::fromStdString(log().native()), LINE + '\n');
    QVERIFY(::chmod(log().c_str(), 0640) == 0);
    const QByteArray damaged = record_bytes(awkward_record()).chopped(20);
    write_file(record(), damaged);
    const RecordReading read = read_billing_record(log());
    QVERIFY(read.damaged);
    const BillingRecord next{{bill(u"RE-3"_s, {LINE})}};
    const RecordWritten written = write_billing_record(log(), read, next, NOW);
    QCOMPARE(written.error, std::nullopt);
    const QString copy = folder->filePath(u"tasks_log.tmp.abrechnungen-20270105-100000"_s);
    QCOMPARE(written.damaged_copy, copy);
    QCOMPARE(file_bytes(copy), damaged);
    QCOMPARE(read_billing_record(log()).record, next);
    struct stat status {};
    QVERIFY(::stat(QFile::encodeName(record()).constData(), &status) == 0);
    QCOMPARE(status.st_mode & 0777, mode_t(0640));
}

// Root billing in another person's folder: that person must still be able to
// read the record and bill again.
void TestBillingRecord::root_leaves_the_record_to_the_folders_owner() {
    constexpr uid_t NOBODY = 65534;
    if (::geteuid() != 0)
        QSKIP("another user's folder needs root to make");
    QCOMPARE(::chown(QFile::encodeName(folder->path()).constData(), NOBODY, NOBODY), 0);
    const RecordWritten written =
        write_billing_record(log(), read_billing_record(log()), awkward_record(), NOW);
    QCOMPARE(written.error, std::nullopt);
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(record()).constData(), &status), 0);
    QCOMPARE(status.st_uid, NOBODY);
}

void TestBillingRecord::killed_write_leaves_a_whole_record_data() {
    QTest::addColumn<bool>("older_record");
    QTest::addColumn<bool>("cut");
    QTest::newRow("first record, killed") << false << true;
    QTest::newRow("over an older record, killed") << true << true;
    QTest::newRow("over an older record, written") << true << false;
}

// The file size limit stops the record's writing half way and kills the
// process at its next write, as SIGXFSZ does by default: under the record's
// name stands the old record or the new one, whole, never a part.
void TestBillingRecord::killed_write_leaves_a_whole_record() {
    QFETCH(bool, older_record);
    QFETCH(bool, cut);
    const BillingRecord older{{bill(u"RE-1"_s, {LINE})}};
    BillingRecord newer = older;
    newer.bills.append(bill(u"RE-2"_s, QList<QByteArray>(400, LINE)));
    if (older_record)
        write_file(record(), record_bytes(older));
    const qint64 size = record_bytes(newer).size();
    const QByteArray sent = in_child([&] {
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        if (cut) {
            const rlimit half{rlim_t(size / 2), rlim_t(size / 2)};
            ::setrlimit(RLIMIT_FSIZE, &half);
        }
        const RecordWritten written =
            write_billing_record(log(), read_billing_record(log()), newer, NOW);
        return written.error ? QByteArray("<not written>") : QByteArray("written");
    });
    QCOMPARE(sent, cut ? QByteArray("<child failed>") : QByteArray("written"));
    const RecordReading after = read_billing_record(log());
    QVERIFY(!after.damaged);
    QCOMPARE(after.exists, older_record || !cut);
    QCOMPARE(after.record, cut ? (older_record ? older : BillingRecord{}) : newer);
}

QTEST_GUILESS_MAIN(TestBillingRecord)
#include "test_billing_record.moc"
