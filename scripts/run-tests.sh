#!/usr/bin/env bash
# Builds everything and runs every test: the image builder, the simulated and
# the emulated PC, the viewer on both of its builds, the terminal preview, the
# web page in a headless Chromium, and the sample programs on DOSBox.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh -DSELFDOC_WERROR=ON
ctest --test-dir build --output-on-failure -j"$(nproc)" -LE dosbox
# DOSBox gets its keys through a virtual X server, and on a loaded machine one
# is now and then lost before the program reads it; a run that differs is run
# again, so only a difference that repeats fails.
ctest --test-dir build --output-on-failure -j"$(nproc)" -L dosbox --repeat until-pass:3
# The figures to watch: viewer area, deepest stack, instructions per command,
# and the size and time of a screen picture.
build/tests/figures/viewer_figures build/ORVELLO.EXE
build/tests/render/picture_figures build
# And the web page's: its size, the viewer module's, asyncify's cost, times.
build/tests/browser/web_figures build/ORVELLO.EXE
