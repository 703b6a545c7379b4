#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs from Debian's packages, when they are missing, what selfdoc needs
# to build and run (--tool: all that scripts/show-orvello.sh needs), or that
# and the whole test rig (the default, for scripts/run-tests.sh). One package
# a line, grouped by what needs it.
set -euo pipefail
case "${1:-}" in
  --tool) test_rig=false ;;
  "") test_rig=true ;;
  -h|--help) sed -n '2,5s/^# \{0,1\}//p' "$0"; echo "Usage: scripts/setup.sh [--tool]"; exit 0 ;;
  *) echo "Usage: scripts/setup.sh [--tool]" >&2; exit 2 ;;
esac

tool_packages=(
  # the compiler, CMake and the binary tools the DOS build uses
  g++
  cmake
  make
  pkg-config
  binutils
  # the emulated PC
  libunicorn-dev
  # the terminal preview
  libncurses-dev
  # character names and normalisation for documents written in UTF-8
  libicu-dev
  # pictures of the screen: the console font, PNG and gzip
  console-data
  libpng-dev
  zlib1g-dev
  # Markdown documents (CommonMark with tables and strikethrough)
  libcmark-gfm-dev
  libcmark-gfm-extensions-dev
  # the HTML written in Markdown documents
  libxml2-dev
)
test_rig_packages=(
  # the viewer core in WebAssembly for selfdoc web (SELFDOC_WEB)
  clang
  lld
  binaryen
  # the tests
  libgtest-dev
  libgmock-dev
  # the manual page's test renders it
  man-db
  # the Debian package's test: its dependencies found, the file types, the checker
  dpkg-dev
  file
  lintian
  # the fuzz targets: the runtime of clang's libFuzzer and sanitizers (clang above)
  libclang-rt-dev
  # the runs on a real DOS environment
  dosbox
  xvfb
  xdotool
  xauth
  # the browser tests: the browsers, node for their drivers, the drivers' answers read as JSON,
  # and the text of what a browser prints
  chromium
  firefox-esr
  nodejs
  nlohmann-json3-dev
  poppler-utils
)
packages=("${tool_packages[@]}")
if $test_rig; then
  packages+=("${test_rig_packages[@]}")
  # npm is Debian's package, unless the nodejs installed brings its own.
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The test rig's npm packages, as their lock files pin them; installed again
# only when a lock file has changed: the browser tests' driver, and the emoji
# shortcodes that text/github_shortcodes.inc is made from (a test holds the
# committed table to them; the tool's build needs no npm).
install_npm_packages() {
  local folder="$(dirname "$0")/../$1"
  cmp -s "$folder/package-lock.json" "$folder/node_modules/.installed-lock.json" && return
  echo "setup: installing $2"
  (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$folder/package-lock.json" "$folder/node_modules/.installed-lock.json"
}
if $test_rig; then
  install_npm_packages tests/browser "the browser tests' npm packages"
  install_npm_packages text/github_shortcodes "the emoji shortcodes' npm package"
fi
