#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what selfdoc needs to build and run, when it is missing, builds the
# tool and the two sample programs into build/ (--jobs N compilers at once,
# the cores by default), and shows ORVELLO, the reader's and author's guide,
# in this terminal. Esc quits; T saves into the current folder. A build/
# configured before is built as it is; a new one leaves out the tests and
# selfdoc web, which need the test rig and the browser toolchain, with the
# flags the test command uses, so scripts/run-tests.sh adds to it later.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
source scripts/jobs.sh
take_jobs_option "$@"
case "${arguments[0]:-}" in
  "") ;;
  -h|--help) sed -n '2,8s/^# \{0,1\}//p' "$0"; echo "Usage: scripts/show-orvello.sh [--jobs N]"; exit 0 ;;
  *) echo "Usage: scripts/show-orvello.sh [--jobs N]" >&2; exit 2 ;;
esac
scripts/setup.sh --tool
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELFDOC_WERROR=ON -DBUILD_TESTING=OFF -DSELFDOC_WEB=OFF \
    >/dev/null
fi
cmake --build build --parallel "$jobs" --target selfdoc sample_programs
exec build/cli/selfdoc view build/ORVELLO.EXE --folder "$here"
