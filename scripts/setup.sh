#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Safe to run again: it installs only what is missing.
set -euo pipefail
pkgs=(build-essential cmake pkg-config clang-16 libclang-rt-16-dev
      libncurses-dev libcurl4-openssl-dev libarchive-dev libsqlite3-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      ccache tmux python3-dbf python3-dbfread libdbd-xbase-perl libxml2-dev libxml2-utils
      libcups2-dev libcairo2-dev libfontconfig-dev fontconfig fonts-liberation2 fonts-dejavu-core
      cups cups-client cups-filters printer-driver-cups-pdf poppler-utils zip unzip
      xvfb xterm x11-apps imagemagick)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
