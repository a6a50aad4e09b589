#!/usr/bin/env bash
# Plays every shipped replay on the amd64 build and on the arm64 build (under qemu) and compares
# what each leaves behind: the log line for line, the store and the analytics file byte for byte.
# Usage: tools/determinism.sh [N]   (N: play only every N-th replay, a sample for CI)
# Needs build/release and build/arm64 (tools/build.sh Release, tools/build.sh Arm64).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
step="${1:-1}"
amd="$here/build/release/sluice"
arm="$here/build/arm64/sluice"
qemu="$(command -v qemu-aarch64-static || command -v qemu-aarch64)"
for b in "$amd" "$arm"; do [ -x "$b" ] || { echo "missing $b: build it first" >&2; exit 2; }; done
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
out="$(mktemp -d /tmp/sluice_determinism.XXXXXX)"
trap 'rm -rf "$out"' EXIT

# One replay on both builds; prints "same NAME" or "DIFFERENT NAME" with the first differences.
play() {
  local replay="$1" name args
  name="$(basename "$replay" .json)"
  args=(--headless --replay "$replay" --seed 1 --today 2026-01-01)
  if [[ "$name" =~ ^mission_([0-9]+)_ ]]; then
    # Long enough for the slowest win to reach its outcome and write its analytics.
    args+=(--mission "${BASH_REMATCH[1]}" --seconds 40)
  else
    args+=(--seconds 40)
  fi
  "$amd" "${args[@]}" --data-dir "$out/$name.amd64" >/dev/null 2>&1 || true
  "$qemu" "$arm" "${args[@]}" --data-dir "$out/$name.arm64" >/dev/null 2>&1 || true
  local bad=()
  for f in sluice.log prefs.json analytics.jsonl; do
    cmp -s "$out/$name.amd64/$f" "$out/$name.arm64/$f" || bad+=("$f")
  done
  if [ ${#bad[@]} -eq 0 ]; then
    echo "same $name"
  else
    echo "DIFFERENT $name: ${bad[*]}"
    diff "$out/$name.amd64/sluice.log" "$out/$name.arm64/sluice.log" | head -n 6 | sed 's/^/    /'
  fi
}
export -f play
export amd arm qemu out

mapfile -t replays < <(ls "$here"/resources/replays/*.json | awk -v s="$step" 'NR % s == 1 || s == 1')
printf '%s\n' "${replays[@]}" | xargs -P "$(nproc 2>/dev/null || echo 2)" -I{} bash -c 'play "$@"' _ {} |
  tee "$out/results"
total=$(wc -l < "$out/results")
different=$(grep -c '^DIFFERENT' "$out/results" || true)
echo "determinism: $total replays, $different different"
[ "$different" -eq 0 ]
