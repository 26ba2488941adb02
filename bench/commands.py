#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times the command-line programs on the generated log of 1M entries, each
beside a floor or a peer measured in the same rounds: the editor against a
copy of the log made durable, every text and CSV view against the view per
text, a month's views against timew summary of the same entries, and every
view at 1M against the same view at 100k. Every command of a round runs once,
in an order shuffled anew each round; a ratio is taken round by round, and
each figure is printed as the median with the smallest and largest value.

Arguments: the build folder, the number of rounds (7), a folder to work in
(a new temporary one, left in place) and, to measure a month's views alone,
"monat"; --nur-editor before them measures the editor and its floor alone,
without timew."""

import datetime
import filecmp
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable, Optional

ENTRIES = 1_000_000
SMALL_ENTRIES = 100_000
# A month of the generated log, which ends on 30 June 2025, without its
# running entries.
MONTH = ("2025-05-01", "2025-05-31")
TIMEW_FIRST_DAY = "1970-01-01"
BILLING = ["--runden", "15", "--runden-je", "text-und-tag", "--ohne", "mittagspause",
           "--satz", "85"]
VIEWS = [("pro Tag", []), ("--nach-text", ["--nach-text"]), ("--nach-gruppe", ["--nach-gruppe"]),
         ("--raster", ["--raster"]), ("--raster --nach-gruppe", ["--raster", "--nach-gruppe"])]
# A view linear in the log takes ten times as long for ten times the entries;
# above that the view grows faster than the log.
LINEAR_LIMIT = 11.0
# Where the first line's end time has its last digit: date, start and the
# end's first seven characters, each field followed by its separator.
END_DIGIT_OFFSET = 10 + 1 + 8 + 1 + 7


@dataclass
class Command:
    label: str
    argv: list
    env: dict = field(default_factory=dict)
    # Run before each time, not counted.
    prepare: Optional[Callable[[], None]] = None
    # Raises where the run did not do what it is meant to.
    check: Optional[Callable[[], None]] = None
    seconds: list = field(default_factory=list)
    peak_kib: list = field(default_factory=list)


@dataclass
class Pair:
    command: Command
    yardstick: Command
    # The largest ratio that is acceptable, or None.
    limit: Optional[float] = None


class Failed(Exception):
    pass


def run(command: Command, work: Path) -> tuple:
    if command.prepare:
        command.prepare()
    errors, peak = work / "stderr", work / "peak"
    # The peak memory a child reports starts from its parent's, which Linux
    # keeps across exec: time, a small parent, counts it.
    measured = ["/usr/bin/time", "-f", "%M", "-o", str(peak), *command.argv]
    with open(errors, "wb") as stderr:
        start = time.perf_counter()
        status = subprocess.run(measured, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=stderr, env={**os.environ, **command.env}).returncode
        seconds = time.perf_counter() - start
    if status != 0:
        raise Failed(f"{command.label}: Exit-Status {status}\n"
                     f"{errors.read_text(errors='replace')}")
    if command.check:
        command.check()
    return seconds, int(peak.read_text().split()[-1])


def generate(build: Path, entries: int, path: Path) -> None:
    subprocess.run([str(build / "bench/generate_log"), str(entries), str(path)], check=True)


def timew_stamp(date: str, seconds_of_day: int) -> str:
    hours, rest = divmod(seconds_of_day, 3600)
    return f"{date.replace('-', '')}T{hours:02d}{rest // 60:02d}{rest % 60:02d}Z"


def next_day(date: str) -> str:
    return (datetime.date.fromisoformat(date) + datetime.timedelta(days=1)).isoformat()


def seconds_of(clock: str) -> int:
    hours, minutes, seconds = clock.split(":")
    return int(hours) * 3600 + int(minutes) * 60 + int(seconds)


def write_timew_data(log: Path, database: Path) -> None:
    """The log's entries in timew's own files, a file a month, each entry an
    interval tagged with its text; times are taken as UTC, as timew runs in
    UTC here. An entry that ends before it starts ends the next day. timew
    holds no time before 1970 (it aborts on reading one), so the entries from
    1970 on, about 40 % of the log, are all it gets."""
    data = database / "data"
    data.mkdir(parents=True)
    (database / "timewarrior.cfg").write_text("")
    months = {}
    for line in log.read_text(encoding="utf-8").splitlines():
        date, start, end, _, text, _, status = line.split("|")
        if date < TIMEW_FIRST_DAY:
            continue
        tag = '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'
        begin = timew_stamp(date, seconds_of(start))
        if status == "Running":
            interval = f"inc {begin} # {tag}"
        else:
            last = seconds_of(end)
            day = date
            if last < seconds_of(start):
                day = next_day(date)
            interval = f"inc {begin} - {timew_stamp(day, last)} # {tag}"
        months.setdefault(date[:7], []).append(interval)
    for month, intervals in months.items():
        (data / f"{month}.data").write_text("\n".join(intervals) + "\n", encoding="utf-8")


def editable_log(log: Path, work: Path) -> Path:
    """The log with its entries left running stopped ten minutes after their
    start, but for the last: the editor takes a log with one running entry
    alone."""
    lines = log.read_bytes().split(b"\n")
    last_running = max(at for at, line in enumerate(lines) if line.endswith(b"|Running"))
    for at, line in enumerate(lines):
        if at != last_running and line.endswith(b"|Running"):
            date, start, _, _, text, image, _ = line.split(b"|")
            end = (seconds_of(start.decode()) + 600) % 86400
            stamp = f"{end // 3600:02d}:{end // 60 % 60:02d}:{end % 60:02d}".encode()
            lines[at] = b"|".join([date, start, stamp, b"0:10:00", text, image, b"Stopped"])
    editable = work / "bearbeitbar"
    editable.write_bytes(b"\n".join(lines))
    return editable


def editor_commands(build: Path, log: Path, work: Path) -> list:
    """The editor changing one end time, the editor with nothing changed, and
    the floor of both: a copy of the same log made durable. Each run starts
    from the same log, written and synced before it."""
    log = editable_log(log, work)
    folder = work / "bearbeiten"
    folder.mkdir()
    edited = folder / "tasks_log.tmp"
    change_end = work / "ein_ende_aendern"
    # Flips the last digit of the first entry's end in place, which leaves the
    # end after the start and has the editor compute the total anew.
    change_end.write_text(
        "#!/bin/sh\n"
        f"digit=$(dd if=\"$1\" bs=1 skip={END_DIGIT_OFFSET} count=1 2>/dev/null)\n"
        f"printf '%s' $((digit ^ 1)) | dd of=\"$1\" bs=1 seek={END_DIGIT_OFFSET} "
        "conv=notrunc 2>/dev/null\n")
    change_end.chmod(0o755)
    copy = work / "kopie"

    def fresh_log():
        for leftover in folder.iterdir():
            leftover.unlink()
        shutil.copyfile(log, edited)
        with open(edited, "rb") as file:
            os.fsync(file.fileno())

    def no_copy():
        copy.unlink(missing_ok=True)

    def changed(expected: bool):
        def check():
            if filecmp.cmp(log, edited, shallow=False) == expected:
                raise Failed(f"pensumo-bearbeiten hat das Protokoll "
                             f"{'nicht ' if expected else ''}geändert")
        return check

    editor = [str(build / "src/pensumo-bearbeiten"), f"--datei={edited}"]
    without_visual = {"VISUAL": ""}
    return [
        Command("pensumo-bearbeiten, ein Ende geändert", editor,
                {**without_visual, "EDITOR": str(change_end)}, fresh_log, changed(True)),
        Command("pensumo-bearbeiten, nichts geändert", editor,
                {**without_visual, "EDITOR": "true"}, fresh_log, changed(False)),
        Command("cp + sync -d derselben Datei",
                ["sh", "-c", 'cp "$1" "$2" && sync -d "$2"', "sh", str(log), str(copy)],
                prepare=no_copy),
    ]


def report(build: Path, log: Path, label: str, options: list) -> Command:
    return Command(label, [str(build / "src/pensumo-bericht"), "--datei", str(log), *options])


def view_pairs(build: Path, log: Path, small_log: Path) -> tuple:
    """Every view of the whole log against the view per text; every view at 1M
    against the same at 100k."""
    whole = ["--von", "1800-01-01"]
    per_text = report(build, log, "--nach-text", ["--nach-text", *whole])
    against_per_text, linear = [], []
    for billed in (False, True):
        for name, view in VIEWS:
            for csv in (False, True):
                options = [*view, *(["--csv"] if csv else []), *whole, *(BILLING if billed else [])]
                label = name + (" --csv" if csv else "") + (", Abrechnung" if billed else "")
                at_1m = (per_text if options == per_text.argv[3:]
                         else report(build, log, label, options))
                against_per_text.append(Pair(at_1m, per_text))
                linear.append(Pair(at_1m, report(build, small_log, label + " (100k)", options),
                                   LINEAR_LIMIT))
    return [pair for pair in against_per_text if pair.command is not per_text], linear


def month_pairs(build: Path, log: Path, database: Path) -> list:
    first, last = MONTH
    utc = {"TZ": "UTC"}
    summary = Command(f"timew summary {first} - {last}",
                      ["timew", "summary", first, "-", next_day(last)],
                      {**utc, "TIMEWARRIORDB": str(database)})
    pairs = []
    for label, options in (("pro Tag", []), ("--nach-text", ["--nach-text"]),
                           ("pro Tag --csv", ["--csv"])):
        command = report(build, log, f"{label} {first} bis {last}",
                         [*options, "--von", first, "--bis", last])
        command.env = utc
        pairs.append(Pair(command, summary))
    return pairs


def check_same_month(build: Path, log: Path, database: Path) -> None:
    """timew's total of the month is the report's: both count the same entries."""
    first, last = MONTH
    utc = {**os.environ, "TZ": "UTC"}
    ours = subprocess.run([str(build / "src/pensumo-bericht"), "--datei", str(log),
                           "--von", first, "--bis", last], capture_output=True, text=True,
                          env=utc, check=True).stdout
    theirs = subprocess.run(["timew", "summary", first, "-", next_day(last)],
                            capture_output=True, text=True, check=True,
                            env={**utc, "TIMEWARRIORDB": str(database)}).stdout
    total = ours.strip().splitlines()[-1].split()[1]
    if theirs.strip().splitlines()[-1].strip() != total:
        raise Failed(f"timew summary zählt andere Einträge als der Bericht ({total}):\n{theirs}")


def measure(commands: list, rounds: int, work: Path) -> None:
    for command in commands:
        run(command, work)
    for number in range(rounds):
        order = list(commands)
        random.Random(number).shuffle(order)
        for command in order:
            seconds, peak = run(command, work)
            command.seconds.append(seconds)
            command.peak_kib.append(peak)


def spread(values: list, shown: Callable[[float], str], unit: str = "") -> str:
    middle, low, high = (shown(value) for value in
                         (statistics.median(values), min(values), max(values)))
    return f"{middle}{unit} ({low}–{high}{unit})"


def times(seconds: list) -> str:
    if statistics.median(seconds) >= 1:
        return spread(seconds, lambda value: f"{value:.2f}", " s")
    return spread(seconds, lambda value: f"{value * 1000:.0f}", " ms")


def mib(kib: float) -> str:
    return f"{kib / 1024:.0f} MiB"


def print_pairs(heading: str, pairs: list) -> None:
    print(f"\n{heading}")
    width = max(len(pair.command.label) for pair in pairs)
    for pair in pairs:
        command, yardstick = pair.command, pair.yardstick
        ratios = [a / b for a, b in zip(command.seconds, yardstick.seconds)]
        line = (f"  {command.label:<{width}}  {times(command.seconds)}, "
                f"{mib(statistics.median(command.peak_kib))}; "
                f"{times(yardstick.seconds)}: "
                f"{spread(ratios, lambda ratio: f'{ratio:.1f}', '×')}")
        if pair.limit:
            met = statistics.median(ratios) <= pair.limit
            line += f"  (Ziel ≤ {pair.limit:.0f}×) {'erfüllt' if met else 'VERFEHLT'}"
        print(line)


def uptime() -> str:
    return subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip()


def main() -> int:
    arguments = [argument for argument in sys.argv[1:] if argument != "--nur-editor"]
    editor_only = len(arguments) < len(sys.argv) - 1
    build = Path(arguments[0] if arguments else "build").resolve()
    rounds = int(arguments[1]) if len(arguments) > 1 else 7
    work = Path(arguments[2] if len(arguments) > 2 else tempfile.mkdtemp())
    # The figures are the programs' own, not those of whoever runs them.
    os.environ["XDG_CONFIG_HOME"] = str(work)
    log, small_log = work / "tasks_log.tmp", work / "log_100k"
    month_only = len(arguments) > 3 and arguments[3] == "monat"
    generate(build, ENTRIES, log)
    editing, editing_pairs, against_per_text, linear, month = [], [], [], [], []
    database = work / "timewarrior"
    if not month_only:
        editing = editor_commands(build, log, work)
        editing_pairs = [Pair(command, editing[-1]) for command in editing[:-1]]
    if not editor_only:
        write_timew_data(log, database)
        if not month_only:
            generate(build, SMALL_ENTRIES, small_log)
            against_per_text, linear = view_pairs(build, log, small_log)
        month = month_pairs(build, log, database)
    pairs = editing_pairs + against_per_text + linear + month
    commands = list({id(command): command for pair in pairs
                     for command in (pair.command, pair.yardstick)}.values())

    print(f"{os.cpu_count()} Prozessoren; vorher: {uptime()}", flush=True)
    try:
        if not editor_only:
            check_same_month(build, log, database)
        measure(commands, rounds, work)
    except Failed as failure:
        print(f"Messung abgebrochen: {failure}", file=sys.stderr)
        return 1
    print(f"nachher: {uptime()}")
    log_mib = log.stat().st_size / 2**20
    print(f"\nProtokoll von {ENTRIES} Einträgen ({log_mib:.0f} MiB), {rounds} Runden im Wechsel; "
          "je Befehl: Median (kleinster–größter Wert), Spitze des Speichers; "
          "dasselbe der Vergleichsgröße: das Verhältnis Runde für Runde")
    if not month_only:
        print_pairs("Editor gegen cp + sync -d derselben Datei:", editing_pairs)
        for command in editing[:-1]:
            print(f"  {command.label}: Speicherspitze "
                  f"{statistics.median(command.peak_kib) / 1024 / log_mib:.1f}× "
                  "die Größe des Protokolls")
    if editor_only:
        return 0
    if not month_only:
        print_pairs("Jede Ansicht des ganzen Protokolls gegen --nach-text:", against_per_text)
        print_pairs(f"Jede Ansicht bei {ENTRIES} gegen dieselbe bei {SMALL_ENTRIES} Einträgen:",
                    linear)
    print_pairs("Ein Monat gegen timew summary derselben Einträge:", month)
    return 0


if __name__ == "__main__":
    sys.exit(main())
