#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The long fuzz run: builds the fuzz targets with clang's libFuzzer (and
# AddressSanitizer and UndefinedBehaviorSanitizer) into build-fuzz/ and runs
# each for SECONDS, --jobs N of them at once (the cores by default). Each
# starts from its committed seeds in tests/fuzz/corpus/NAME and from what
# earlier runs learnt, which stays in build-fuzz/corpus/NAME. An input that
# breaks a target is written to build-fuzz/crashes/NAME/; CONTRIBUTING.md says
# how to keep it, or an input that reaches new code, in the committed corpus
# that the test command replays.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
usage="Usage: scripts/fuzz.sh [--jobs N] SECONDS"
take_jobs_option "$@"
case "${arguments[0]:-}" in
  -h|--help) sed -n '3,10s/^# \{0,1\}//p' "$0"; echo "$usage"; exit 0 ;;
esac
if [ ${#arguments[@]} -ne 1 ] || ! [[ "${arguments[0]}" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: SECONDS, a whole number above 0, says how long each target runs" >&2
  echo "$usage" >&2
  exit 2
fi
seconds=${arguments[0]}

scripts/setup.sh
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DSELFDOC_FUZZ=ON \
  -DSELFDOC_WERROR=ON >/dev/null
cmake --build build-fuzz --parallel "$jobs" >/dev/null

# Every target has a seed corpus of its name.
names=()
for corpus in tests/fuzz/corpus/*/; do names+=("$(basename "$corpus")"); done
rounds=$(((${#names[@]} + jobs - 1) / jobs))
echo "fuzz: ${#names[@]} targets for ${seconds} s each, $jobs at once: about $((rounds * seconds)) s"

fuzz_one() {
  local name=$1
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/crashes/$name"
  "build-fuzz/tests/fuzz/${name}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crashes/$name/" "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name" \
    >"build-fuzz/$name.log" 2>&1
}

report() {
  local name=$1 status=$2 log=build-fuzz/$1.log
  if [ "$status" -eq 0 ]; then
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $name: $runs runs, corpus of $(ls "build-fuzz/corpus/$name" | wc -l) inputs, nothing found"
  else
    echo "fuzz: $name broke; its log is $log, the input in build-fuzz/crashes/$name/ (keep it in tests/fuzz/found/$name/):"
    grep -m 5 -E 'ERROR|broken:|runtime error' "$log" || tail -n 20 "$log"
  fi
}

# A queue of targets, no more than jobs running at any time.
declare -A running=()
failed=0
wait_for_one() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  report "${running[$pid]}" "$status"
  [ "$status" -eq 0 ] || failed=1
  unset "running[$pid]"
}
for name in "${names[@]}"; do
  [ ${#running[@]} -lt "$jobs" ] || wait_for_one
  fuzz_one "$name" &
  running[$!]=$name
done
while [ ${#running[@]} -gt 0 ]; do wait_for_one; done
exit "$failed"
