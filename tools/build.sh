#!/usr/bin/env bash
# Configures and builds one build type into build/<type> (Release by default).
# Usage: tools/build.sh [Release|Debug|Sanitize|Arm64] [cmake targets...]
# The build's own output goes to standard error; the last line on standard output is the build
# directory, for the scripts that run what was built.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
type="${1:-Release}"; shift || true
dir="$here/build/$(echo "$type" | tr '[:upper:]' '[:lower:]')"
case "$type" in
  Sanitize) args=(-DCMAKE_BUILD_TYPE=Debug -DSLUICE_SANITIZE=ON -DSLUICE_BENCH=OFF) ;;
  Arm64)
    # Cross build for the phones' processor; its own Box2D, built without fused multiply-add.
    "$here/tools/box2d_arm64.sh" "$dir-deps/box2d" >&2
    args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$here/cmake/aarch64-linux-gnu.cmake"
          -DCMAKE_PREFIX_PATH="$dir-deps/box2d" -DSLUICE_BENCH=OFF) ;;
  *) args=(-DCMAKE_BUILD_TYPE="$type") ;;
esac
# SLUICE_WERROR=ON in the environment (CI) makes every warning an error.
args+=(-DSLUICE_WERROR="${SLUICE_WERROR:-OFF}")
cmake -S "$here" -B "$dir" "${args[@]}" >&2
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 4 ] && jobs=4
if [ $# -gt 0 ]; then
  cmake --build "$dir" -j "$jobs" --target "$@" >&2
else
  cmake --build "$dir" -j "$jobs" >&2
fi
echo "$dir"
