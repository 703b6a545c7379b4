#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures how much of the viewer core the random cases reach: builds the
# host code into build-coverage/ with gcov counters in the viewer core, runs
# the fixed random cases (SELFDOC_RANDOM_CASES of them, 400 by default), and
# prints gcov's figures for each file of the core and for the whole core.
# --jobs N compilers and cases at once (the cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
usage="Usage: [SELFDOC_RANDOM_CASES=N] scripts/random-coverage.sh [--jobs N]"
take_jobs_option "$@"
case "${arguments[0]:-}" in
  "") ;;
  -h|--help) sed -n '3,7s/^# \{0,1\}//p' "$0"; echo "$usage"; exit 0 ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
cases=${SELFDOC_RANDOM_CASES:-400}
[[ "$cases" =~ ^[1-9][0-9]*$ ]] || { echo "random-coverage.sh: SELFDOC_RANDOM_CASES must be a whole number above 0" >&2; exit 2; }

scripts/setup.sh
cmake -S . -B build-coverage -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELFDOC_COVERAGE=ON >/dev/null
cmake --build build-coverage --parallel "$jobs" --target random_case_tests >/dev/null
objects=$PWD/build-coverage/CMakeFiles/viewer_core_host_objects.dir
find "$objects" -name '*.gcda' -delete

# One process a case: the host runner puts the core's static state back
# before each run, and the counters with it, so only a process's last run
# would count; gcov adds up what the processes leave behind.
echo "random-coverage: running $cases cases"
seq 1 "$cases" | xargs -P "$jobs" -I{} env SELFDOC_RANDOM_SEED={} SELFDOC_RANDOM_CASES=1 \
  build-coverage/tests/random/random_case_tests --gtest_filter='Seeds/RandomCases.*/shard_0' >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sources=$(find document display commands input -name '*.cpp' | sort)
cd "$work"
for source in $sources; do
  [ -e "$objects/$source.gcda" ] || continue
  gcov -n -b -o "$objects/$source.o" "$OLDPWD/$source" |
    awk -v file="$source" '
      function percent() { match($0, /[0-9.]+%/); return substr($0, RSTART, RLENGTH - 1) }
      /^File / { mine = index($0, "/" file "'"'"'") > 0 }
      mine && /^Lines executed:/ { lines = percent(); line_total = $NF }
      mine && /^Taken at least once:/ { branches = percent(); branch_total = $NF }
      END { printf "%-28s lines %6s%% of %4s   branches taken %6s%% of %4s\n", file, lines, line_total, branches, branch_total }'
done | tee "$work/figures"
awk '{ lines += $3 * $5 / 100; line_total += $5; branches += $8 * $10 / 100; branch_total += $10 }
     END { printf "%-28s lines %6.2f%% of %4d   branches taken %6.2f%% of %4d\n", "the viewer core", 100 * lines / line_total, line_total, 100 * branches / branch_total, branch_total }' \
  "$work/figures"
