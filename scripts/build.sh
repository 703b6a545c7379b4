#!/usr/bin/env bash
# Configures and builds everything: the host tools, the DOS viewer, both
# sample programs and the tests, into build/. Arguments go to CMake's
# configure step (the test command passes -DSELFDOC_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$(nproc)"
