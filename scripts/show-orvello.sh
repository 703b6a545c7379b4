#!/usr/bin/env bash
# Builds selfdoc and shows ORVELLO, the reader's and author's guide, in this
# terminal. Esc quits; T saves into the current folder.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/cli/selfdoc view build/ORVELLO.EXE --folder "$here"
