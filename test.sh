#!/usr/bin/env bash
# Sets up, builds and runs every test (headless: SDL's offscreen video and dummy audio drivers).
# Usage: ./test.sh [Release|Debug|Sanitize|Arm64]   (Arm64: the cross build, run under qemu)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
type="${1:-Release}"
"$here/tools/setup.sh" "$type"
dir="$("$here/tools/build.sh" "$type" | tail -n 1)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
if [ "$type" = Sanitize ]; then
  # Leaks count as failures; the system libraries' own are named in .ci/lsan.supp.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/.ci/lsan.supp:print_suppressions=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
fi
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 4 ] && jobs=4
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
