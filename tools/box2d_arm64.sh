#!/usr/bin/env bash
# Builds Box2D for arm64 from Debian's own source package, without fused multiply-add.
# Debian's arm64 libbox2d is compiled with contraction on (some 3,000 fused multiply-adds), so its
# physics differs in the last bit from the amd64 library and a replay could decide otherwise.
# Usage: tools/box2d_arm64.sh PREFIX (does nothing when PREFIX already holds the library)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
prefix="$1"
[ -f "$prefix/lib/libbox2d.a" ] && exit 0
work="$(dirname "$prefix")/box2d-src"
rm -rf "$work" && mkdir -p "$work/lists/partial"
# A private source list, so the machine's apt configuration stays as it is; apt checks the
# files against the archive's signed index.
cat > "$work/debian-src.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
apt=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work" -o "Dir::State::Lists=$work/lists")
(cd "$work" && apt-get "${apt[@]}" update -qq && apt-get "${apt[@]}" source --download-only box2d=2.4.1-3 -qq)
(cd "$work" && dpkg-source --no-check -x box2d_2.4.1-3.dsc source >/dev/null)
cmake -S "$work/source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/aarch64-linux-gnu.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DCMAKE_INSTALL_LIBDIR=lib \
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF >/dev/null
cmake --build "$work/build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
cmake --install "$work/build" >/dev/null
rm -rf "$work"
