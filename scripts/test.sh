#!/usr/bin/env bash
# Installs what is missing, checks that every target includes only headers of what it links and
# that every source is formatted, builds, and runs every test: a release build, then the same
# tests under the address and undefined-behaviour sanitizers, then a short run of every fuzz
# target. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
jobs="${MG_JOBS:-$(nproc)}"

echo "== include/link check" >&2
python3 scripts/check-layers.py

echo "== format check" >&2
./scripts/check-format.sh

echo "== release build and tests" >&2
./scripts/build.sh release
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

if [ "${MG_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "== sanitizer build and tests" >&2
  ./scripts/build.sh sanitize
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 600
  echo "== fuzz targets: build and a short run of each" >&2
  ./scripts/fuzz-smoke.sh
fi
echo "== all tests passed" >&2
