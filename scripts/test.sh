#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then builds and runs every test three ways: the
# normal build, the whole suite under AddressSanitizer and UndefinedBehavior-
# Sanitizer, and the log reader under libFuzzer for about a minute.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
bash "$here/install-deps.sh"
export QT_QPA_PLATFORM=offscreen

bash "$here/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j2

bash "$here/build.sh" "$root/build-sanitize" -DPENSUMO_SANITIZE=ON
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-sanitize" --output-on-failure -j2

fuzz=$root/build-fuzz
cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DBUILD_TESTING=OFF \
  -DPENSUMO_FUZZ=ON >/dev/null
cmake --build "$fuzz" --target fuzz_parse_log
fuzz_run() {
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$fuzz/tests/fuzz/fuzz_parse_log" -rss_limit_mb=2048 -artifact_prefix="$fuzz/" "$@"
}
# The corpus in the repository stays as it is; what the run finds goes elsewhere.
mkdir -p "$fuzz/corpus"
fuzz_run -max_total_time=45 -timeout=10 "$fuzz/corpus" "$root/tests/fuzz/corpus"
# Inputs repeated to two megabytes: each reads in under two seconds here, so
# the time-out fails the run on reading that grows faster than the log. Its
# corpus starts afresh, as every input it holds costs a second to run.
rm -rf "$fuzz/corpus-repeated" && mkdir "$fuzz/corpus-repeated"
fuzz_run -max_total_time=20 -timeout=5 --repeat_to=2097152 "$fuzz/corpus-repeated" \
  "$root/tests/fuzz/corpus"

# Every stage above stops the script on a failure, so reaching here means all
# passed: both suites' tests and the fuzz run.
count_tests() { ctest --test-dir "$1" -N | sed -n 's/^Total Tests: //p'; }
echo "summary: $(($(count_tests "$root/build") + $(count_tests "$root/build-sanitize") + 1)) passed, 0 failed"
