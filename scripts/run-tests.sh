#!/usr/bin/env bash
# Builds everything and runs every test: the image builder, the simulated and
# the emulated PC, the viewer on both of its builds with scripted and random
# cases, the terminal preview, the web page in a headless Chromium, and the
# sample programs on DOSBox; then the suite, but for the tests of DOSBox and
# the browser, on a second build of the host code under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzz target (built with both
# sanitizers) for a bounded time. --no-sanitize leaves out the second build,
# which on a machine of few cores takes longer than all the rest: for a quick
# run while working, never for a change about to land.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=true
case "${1:-}" in
  --no-sanitize) sanitize=false ;;
  "") ;;
  *) echo "Usage: scripts/run-tests.sh [--no-sanitize]" >&2; exit 2 ;;
esac
scripts/build.sh -DSELFDOC_WERROR=ON
# DOSBox gets its keys through a virtual X server, and on a loaded machine one
# is now and then lost before the program reads it; a run that differs is run
# again, so only a difference that repeats fails.
ctest --test-dir build --output-on-failure -j"$(nproc)" -LE dosbox
ctest --test-dir build --output-on-failure -j"$(nproc)" -L dosbox --repeat until-pass:3

if $sanitize; then
  # Warnings are the plain build's to catch: under the sanitizers GCC warns of
  # uninitialised reads inside the standard library that are none.
  scripts/build.sh --build-dir build-sanitize -DSELFDOC_WERROR=OFF -DSELFDOC_SANITIZE=ON
  # The DOS viewer is never instrumented: its programs must not change.
  for program in ORVELLO.EXE KESTANE.EXE; do
    cmp -s build/$program build-sanitize/$program ||
      { echo "run-tests: the sanitizer build's $program differs from the plain build's" >&2; exit 1; }
  done
  # The sanitized build leaves out the tests whose subject is another program
  # (DOSBox, Chromium), and this run the second CMake build of the tool: the host
  # code they drive runs sanitized in the rest of the suite, and they would add
  # minutes to CI.
  ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" -LE install
fi

scripts/fuzz.sh 30
# The figures to watch: viewer area, deepest stack, instructions per command,
# and the size and time of a screen picture.
build/tests/figures/viewer_figures build/ORVELLO.EXE
build/tests/render/picture_figures build
# And the web page's: its size, the viewer module's, asyncify's cost, times.
build/tests/browser/web_figures build/ORVELLO.EXE
