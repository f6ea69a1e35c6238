#!/usr/bin/env bash
# Configures and builds in build/ (or $BUILD_DIR): everything, or only the
# targets named (e.g. `bash scripts/build.sh tx2014`). ccache, when present,
# lets several build folders of one checkout share their compiled objects.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${BUILD_DIR:-build}"
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
jobs="${BUILD_JOBS:-$(nproc)}"
if (($#)); then
  cmake --build "$dir" -j"$jobs" --target "$@"
else
  cmake --build "$dir" -j"$jobs"
fi
