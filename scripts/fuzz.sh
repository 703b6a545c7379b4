#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer into build-fuzz/ and runs them
# side by side, each for SECONDS (30 by default; the test command runs them so).
# Each starts from its committed seeds in tests/fuzz/corpus/NAME and from what
# earlier runs kept in build-fuzz/corpus/NAME. An input that breaks a target
# is written to build-fuzz/crashes/NAME/; copied into tests/fuzz/found/NAME/,
# it is replayed by the test command from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h|--help) sed -n '2,7s/^# \{0,1\}//p' "$0"; echo "Usage: scripts/fuzz.sh [SECONDS]"; exit 0 ;;
esac
seconds=${1:-30}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: SECONDS must be a whole number above 0, not '$seconds'" >&2; exit 2; }

scripts/setup.sh
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DSELFDOC_FUZZ=ON \
  -DSELFDOC_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null

names=()
pids=()
# Every target has a seed corpus of its name.
for corpus in tests/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  fuzzer=build-fuzz/tests/fuzz/${name}_fuzzer
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/crashes/$name"
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$name/" \
    "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name" >"build-fuzz/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done
echo "fuzz: ${#names[@]} targets for ${seconds} s each, side by side"

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  log=build-fuzz/$name.log
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $name: $runs runs, corpus of $(ls "build-fuzz/corpus/$name" | wc -l) inputs, nothing found"
  else
    failed=1
    echo "fuzz: $name broke; its log is $log, the input in build-fuzz/crashes/$name/ (copy it into tests/fuzz/found/$name/):"
    grep -m 5 -E 'ERROR|broken:|runtime error' "$log" || tail -n 20 "$log"
  fi
done
exit "$failed"
