#!/usr/bin/env bash
# Configures and builds everything: the host tools, the DOS viewer, both
# sample programs and the tests, into build/, or into the folder that
# --build-dir names. Other arguments go to CMake's configure step (the test
# command passes -DSELFDOC_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build
if [ "${1:-}" = --build-dir ]; then
  build_dir=$2
  shift 2
fi
scripts/setup.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
