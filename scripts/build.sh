#!/usr/bin/env bash
# Configures and builds one tree. Usage: scripts/build.sh [release|sanitize] [ninja targets...]
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-release}"
shift || true
case "$kind" in
  release) dir=build; flags=(-DCMAKE_BUILD_TYPE=Release -DMG_BUILD_GAME=ON) ;;
  # -O1 with line tables only: quick to build, readable sanitizer reports.
  sanitize) dir=build-sanitize; flags=(-DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O1 -g1" -DMG_SANITIZE=ON -DMG_BUILD_BENCH=OFF -DMG_BUILD_GAME=ON) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/mergeglass-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-3G}"
# Paths relative to the checkout, so clones in other folders share the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
jobs="${MG_JOBS:-$(nproc)}"

cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
ninja -C "$dir" -j "$jobs" "$@"
