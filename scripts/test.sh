#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then builds and runs every test three ways: the
# normal build, the whole suite under AddressSanitizer and UndefinedBehavior-
# Sanitizer, and the log reader under libFuzzer for about a minute. Each is a
# workflow preset in CMakePresets.json (ci, ci-sanitize, ci-fuzz): the
# developers' preset with warnings as errors and the measuring tools built as
# well, so that neither rots unseen.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
bash "$here/install-deps.sh"
cd "$root"

# ctest's own results of every suite that ran, read from its JUnit files.
junit_files=()
fuzzed=0
# $1 the file, $2 an attribute of its testsuite element, which spans lines.
junit_count() {
  tr '\n' ' ' <"$1" | sed -n "s/.*<testsuite [^>]*[[:space:]]$2=\"\([0-9]*\)\".*/\1/p"
}
summary() {
  local status=$? passed=$fuzzed skipped=0 failed=0 file tests failures not_run skips
  for file in "${junit_files[@]}"; do
    [ -f "$file" ] || continue
    tests=$(junit_count "$file" tests)
    failures=$(junit_count "$file" failures)
    not_run=$(junit_count "$file" skipped)
    # JUnit lists a test ctest could not start (its program missing, say)
    # among the skipped ones; ctest counts it as failed, and so does this.
    skips=$(grep -cE '<skipped message="(SKIP_RETURN_CODE=|SKIP_REGULAR_EXPRESSION_MATCHED)' \
      "$file" || true)
    passed=$((passed + tests - failures - not_run - $(junit_count "$file" disabled)))
    skipped=$((skipped + skips + $(junit_count "$file" disabled)))
    failed=$((failed + failures + not_run - skips))
  done
  # A step that stopped the script (a build, the fuzzer) failed as well, even
  # where no test did.
  if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
    failed=1
  fi
  echo "summary: $passed passed, $skipped skipped, $failed failed"
}
trap summary EXIT

# $1 the workflow preset, $2 the JUnit file its test preset writes
# (outputJUnitFile in CMakePresets.json). A file from an earlier run must not
# count when this one stops before its tests.
run_suite() {
  rm -f "$root/$2"
  junit_files+=("$root/$2")
  cmake --workflow --preset "$1"
}

run_suite ci build/ctest-results.xml
run_suite ci-sanitize build-sanitize/ctest-results.xml

fuzz=$root/build-fuzz
cmake --workflow --preset ci-fuzz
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
# Counted as one test beside ctest's.
fuzzed=1
