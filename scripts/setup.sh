#!/usr/bin/env bash
# Installs what selfdoc needs to build and test, from Debian's packages, when
# it is missing: the compiler and CMake, unicorn, ncurses, GoogleTest, and
# DOSBox with Xvfb and xdotool for the runs on a real DOS environment.
set -euo pipefail

packages=(
  g++ cmake make pkg-config binutils
  libunicorn-dev libncurses-dev libgtest-dev libgmock-dev
  dosbox xvfb xdotool xauth
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
