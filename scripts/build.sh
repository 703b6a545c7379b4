#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing and configures and builds everything: the host
# tools, the DOS viewer, both sample programs and the tests, into build/, or
# into the folder that --build-dir names, with --jobs N compilers at once (the
# cores by default). Other arguments go to CMake's configure step (the test
# command passes -DSELFDOC_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
take_jobs_option "$@"
set -- "${arguments[@]}"
build_dir=build
if [ "${1:-}" = --build-dir ]; then
  build_dir=${2:?"build.sh: --build-dir names a folder"}
  shift 2
fi
scripts/setup.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" --parallel "$jobs"
