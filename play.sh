#!/usr/bin/env bash
# Sets up, builds and starts Sluice in a window. Extra arguments go to the program
# (for example: ./play.sh --mission 3, or ./play.sh --headless --seconds 5).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh"
dir="$("$here/tools/build.sh" Release sluice | tail -n 1)"
exec "$dir/sluice" "$@"
