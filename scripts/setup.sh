#!/usr/bin/env bash
# Installs what selfdoc needs to build and test, from Debian's packages, when
# it is missing. One package a line, grouped by what needs it.
set -euo pipefail

packages=(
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
  # the tests
  libgtest-dev
  libgmock-dev
  # the manual page's test renders it
  man-db
  # the fuzz targets: the runtime of clang's libFuzzer and sanitizers (clang below)
  libclang-rt-dev
  # the runs on a real DOS environment
  dosbox
  xvfb
  xdotool
  xauth
  # the viewer core in WebAssembly for the web page
  clang
  lld
  binaryen
  # the browser tests: the browser, node for its driver, the driver's answers read as JSON
  chromium
  nodejs
  nlohmann-json3-dev
)
# npm is Debian's package, unless the nodejs installed brings its own.
command -v npm >/dev/null || packages+=(npm)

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

# The browser tests' npm packages, as their lock file pins them; installed
# again only when the lock file has changed.
browser_tests="$(dirname "$0")/../tests/browser"
if ! cmp -s "$browser_tests/package-lock.json" "$browser_tests/node_modules/.installed-lock.json"; then
  echo "setup: installing the browser tests' npm packages"
  (cd "$browser_tests" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$browser_tests/package-lock.json" "$browser_tests/node_modules/.installed-lock.json"
fi
