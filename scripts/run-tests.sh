#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything with warnings as errors and runs
# every test: the image builder, the simulated and the emulated PC, the viewer
# on both of its builds with scripted and random cases, the terminal preview,
# every fuzz target replayed on its committed corpus and on every input that
# once broke it, the web page in a headless Chromium and Firefox ESR, the
# sample programs on DOSBox (a run that differs is run again, up to three
# times, and named), the Debian package built and checked, and the suite and
# the fuzz replay again on a second build of the host code under
# AddressSanitizer and UndefinedBehaviorSanitizer. Then the figures, and a
# summary of every part.
# --quick: only the everyday part, no DOSBox, browser, package or sanitizer
# build. --jobs N: how many compilers and tests at once (the cores by default).
# Any other argument goes to every ctest run (-R Navigation, --output-log F).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
usage="Usage: scripts/run-tests.sh [--quick] [--jobs N] [CTEST ARGUMENTS...]"
take_jobs_option "$@"
quick=false
ctest_arguments=()
for argument in "${arguments[@]}"; do
  case $argument in
    --quick) quick=true ;;
    -h|--help) sed -n '2,15s/^# \{0,1\}//p' "$0"; echo "$usage"; exit 0 ;;
    --no-sanitize) echo "run-tests.sh: --no-sanitize is now --quick" >&2; echo "$usage" >&2; exit 2 ;;
    *) ctest_arguments+=("$argument") ;;
  esac
done

# The summary's lines, one a part, and the parts that failed.
summary=()
failures=0
# The last ctest run's counts, for the summary.
passed_count=0
failed_count=0

minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# Runs one part: its name, what its summary line says beyond the result
# (a function that prints it, or nothing), then its command.
part() {
  local name=$1 details=$2
  shift 2
  echo
  echo "run-tests: $name"
  local start=$SECONDS result=passed
  passed_count=0 failed_count=0 reruns=()
  "$@" || { result=FAILED; failures=$((failures + 1)); }
  local line
  line=$(printf '  %-24s %-7s %6s' "$name" "$result" "$(minutes $((SECONDS - start)))")
  [ -z "$details" ] || line+="  $($details)"
  summary+=("$line")
  [ $result = passed ]
}
not_run() { summary+=("$(printf '  %-24s %-7s' "$1" 'not run')  ($2)"); }
counts() { printf '%s passed, %s failed' "$passed_count" "$failed_count"; }
counts_and_reruns() {
  counts
  [ ${#reruns[@]} -eq 0 ] || printf '; run again: %s' "${reruns[*]}"
}

# One ctest run on a build folder; its counts are kept for the summary.
tests() {
  local folder=$1 log
  shift
  log=$(mktemp)
  local status=0
  ctest --test-dir "$folder" --output-on-failure "$@" "${ctest_arguments[@]}" | tee "$log" || status=$?
  local total
  total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log")
  failed_count=$(sed -n 's/.*, \([0-9]*\) tests failed out of [0-9]*$/\1/p' "$log")
  total=${total:-0} failed_count=${failed_count:-0}
  passed_count=$((total - failed_count))
  rm -f "$log"
  return $status
}

# DOSBox gets its keys through a virtual X server, and on a loaded machine one
# is now and then lost before the program reads it: a test that fails is run
# again, twice at most, so only a difference that repeats fails, and the
# summary names every test that needed another run.
dosbox_tests() {
  local failed_log=build/Testing/Temporary/LastTestsFailed.log
  rm -f "$failed_log"
  tests build -L dosbox && return 0
  [ -s "$failed_log" ] || return 1
  local first_passed=$passed_count first_failed=$failed_count
  reruns=("$(sed 's/^[0-9]*://' "$failed_log" | tr '\n' ' ' | sed 's/ $//')")
  for run in 2 3; do
    if tests build --rerun-failed; then
      passed_count=$((first_passed + first_failed)) failed_count=0
      reruns[0]+=" (passed by run $run)"
      return 0
    fi
  done
  passed_count=$((first_passed + first_failed - failed_count))
  reruns[0]+=" (failing still: $(sed 's/^[0-9]*://' "$failed_log" | tr '\n' ' ' | sed 's/ $//'))"
  return 1
}

# The sanitizer build is a Debug build: unoptimised, the instrumented code
# compiles four to five times faster than at -O2 -g, and the suite still runs
# in well under a minute. The DOS viewer is never instrumented: its programs
# must be the plain build's, byte for byte.
sanitizer_build() {
  scripts/build.sh --build-dir build-sanitize --jobs "$jobs" -DCMAKE_BUILD_TYPE=Debug -DSELFDOC_WERROR=ON \
    -DSELFDOC_SANITIZE=ON || return 1
  for program in ORVELLO.EXE KESTANE.EXE; do
    cmp -s build/$program build-sanitize/$program ||
      { echo "run-tests: the sanitizer build's $program differs from the plain build's" >&2; return 1; }
  done
}

# The figures to watch: viewer area, deepest stack, instructions per command,
# the size and time of a screen picture, and the web page's.
figures() {
  build/tests/figures/viewer_figures build/ORVELLO.EXE &&
    build/tests/render/picture_figures build &&
    { $quick || build/tests/browser/web_figures build/ORVELLO.EXE; }
}

part setup "" scripts/setup.sh || true
built=false
if part build "" scripts/build.sh --jobs "$jobs" -DSELFDOC_WERROR=ON -DBUILD_TESTING=ON -DSELFDOC_WEB=ON; then
  built=true
  part tests counts tests build -LE 'dosbox|browser|install|fuzz' || true
  part "fuzz replay" counts tests build -L fuzz || true
  if $quick; then
    not_run browser --quick
    not_run DOSBox --quick
    not_run "Debian package" --quick
  else
    # Chromium and DOSBox apart: browsers starting beside DOSBox slow it
    # enough to lose its keys.
    part browser counts tests build -L browser || true
    part DOSBox counts_and_reruns dosbox_tests || true
    part "Debian package" counts tests build -L install || true
  fi
  part figures "" figures || true
else
  not_run tests "the build failed"
fi

if $quick; then
  not_run "sanitizer build" --quick
elif ! $built; then
  not_run "sanitizer build" "the build failed"
elif part "sanitizer build" "" sanitizer_build; then
  # The tests whose subject is another program (DOSBox, the browsers) and the
  # package's build are left out: the host code they drive runs sanitized in
  # the rest.
  part "sanitized tests" counts tests build-sanitize -LE 'install|fuzz' || true
  part "sanitized fuzz replay" counts tests build-sanitize -L fuzz || true
fi

echo
echo "run-tests: summary ($jobs jobs$($quick && echo ', quick'))"
printf '  %-24s %-7s %6s\n' part result time
printf '%s\n' "${summary[@]}"
if [ $failures -gt 0 ]; then
  echo "run-tests: $failures part(s) FAILED"
  exit 1
fi
echo "run-tests: every part passed"
